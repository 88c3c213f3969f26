#include "mission/TimerScript.h"

#include <cstdio>
#include <cstdlib>

#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "mission/GamePlay.h"

namespace torvane {

std::string TimerScript::TimeText(int seconds) {
  const long long total = seconds;
  const long long magnitude = std::llabs(total);
  const long long days = magnitude / 86400;
  char buffer[40];
  if (days > 0)
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld:%02lld:%02lld", total < 0 ? "-" : "", days,
                  magnitude / 3600 % 24, magnitude / 60 % 60, magnitude % 60);
  else
    std::snprintf(buffer, sizeof buffer, "%s%02lld:%02lld:%02lld", total < 0 ? "-" : "", magnitude / 3600,
                  magnitude / 60 % 60, magnitude % 60);
  return buffer;
}

void TimerScript::RunTimer(int totalTime) {
  running = true;
  timerPanel->setActive(true);
  timer = totalTime;
  timerText->setText(TimeText(totalTime));
  // A clock of the time survived counts its first second in full.
  if (countUp) next = static_cast<float>(engine().time()) + 1;
}

// `next` is not reset by RunTimer: a countdown started late ticks on its first full-speed frame.
void TimerScript::update() {
  if (!running || engine().timeScale() < 1) return;
  const double now = engine().time();
  if (now > next) countUp ? countSurvivedSeconds(now) : countDown(now);
  drawTime();
}

void TimerScript::countDown(double now) {
  timer -= 1;
  // At or below zero: a timer started with nothing left stops at once rather than counting on.
  if (timer <= 0) StopTimer();
  next = static_cast<float>(now) + 1;
}

// Every second of the game clock since the start, those of a slow-motion stretch too (counted on
// the first full-speed frame after it), so that the clock keeps step with the game.
void TimerScript::countSurvivedSeconds(double now) {
  for (; now > next; next += 1) timer += 1;
}

void TimerScript::drawTime() {
  const std::string text = TimeText(timer);
  timerText->setText(!countUp && timer <= kRedSeconds ? "<color=red>" + text + "</color>" : text);
}

void TimerScript::StopTimer() {
  running = false;
  timerPanel->setActive(false);
  GamePlay::instance->TimeUp();
}

std::string TimerScript::GetRecordTime() const { return TimeText(SingltonClass::Instance()->data->survivalRecordTime); }

// Compared with the record in the file, not with the one in memory.
void TimerScript::SaveNewRecord() {
  auto saved = SaveLoadManager::LoadData();
  if (!saved) throw engine::NullReference("no saved progress to compare the survival record with");
  if (saved->survivalRecordTime < timer) {
    GameData& data = *SingltonClass::Instance()->data;
    data.survivalRecordTime = timer;
    SaveLoadManager::SaveData(data);
  }
}

void TimerScript::reflect(engine::TypeBuilder<TimerScript>& t) {
  t.field("timerPanel", &TimerScript::timerPanel);
  t.field("timerText", &TimerScript::timerText);
  t.field("countUp", &TimerScript::countUp);
  t.field("timer", &TimerScript::timer, engine::FieldUse::Both);
  t.state("next", &TimerScript::next);
  t.state("running", &TimerScript::running);
  t.op("RunTimer", &TimerScript::RunTimer);
  t.op("StopTimer", &TimerScript::StopTimer);
  t.op("GetPlayerTime", &TimerScript::GetPlayerTime);
  t.op("GetRecordTime", &TimerScript::GetRecordTime);
  t.op("SaveNewRecord", &TimerScript::SaveNewRecord);
}

TORVANE_DEFINE_TYPE(TimerScript)

}  // namespace torvane

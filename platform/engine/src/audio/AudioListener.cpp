/*
 * Passes the listener's calls on to the engine's AudioSystem: the volume belongs to that system
 * and not to one listener, and enabling or disabling a listener adds it to or takes it from the
 * system's candidates.
 */
#include "engine/audio/AudioListener.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

TORVANE_DEFINE_TYPE(AudioListener)

float AudioListener::volume(Engine& engine) { return AudioSystem::of(engine).listenerVolume(); }
void AudioListener::setVolume(Engine& engine, float volume) { AudioSystem::of(engine).setListenerVolume(volume); }
float AudioListener::volume() { return volume(Engine::current()); }
void AudioListener::setVolume(float volume) { setVolume(Engine::current(), volume); }

void AudioListener::onEnable() { AudioSystem::of(engine()).listenerEnabled(*this); }
void AudioListener::onDisable() { AudioSystem::of(engine()).listenerDisabled(*this); }

}  // namespace engine

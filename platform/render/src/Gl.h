#pragma once
// Small owners of OpenGL objects, so every buffer, texture and program is released exactly once.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>
#include <utility>

namespace render::gl {

// Move-only ownership of one GL name, deleted with `Deleter`.
template <void (*Deleter)(GLuint)>
class Handle {
 public:
  Handle() = default;
  explicit Handle(GLuint id) : id_(id) {}
  ~Handle() { reset(); }
  Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    if (id_) Deleter(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

void deleteBuffer(GLuint id);
void deleteVertexArray(GLuint id);
void deleteTexture(GLuint id);
void deleteFramebuffer(GLuint id);
void deleteRenderbuffer(GLuint id);
void deleteProgram(GLuint id);

using Buffer = Handle<deleteBuffer>;
using VertexArray = Handle<deleteVertexArray>;
using Texture = Handle<deleteTexture>;
using Framebuffer = Handle<deleteFramebuffer>;
using Renderbuffer = Handle<deleteRenderbuffer>;

Buffer makeBuffer();
VertexArray makeVertexArray();
Texture makeTexture();
Framebuffer makeFramebuffer();
Renderbuffer makeRenderbuffer();

// A linked vertex + fragment program with its uniform locations looked up once each.
class Program {
 public:
  // Throws std::runtime_error with the driver's log when a stage does not compile or link.
  Program(const char* name, const char* vertexSource, const char* fragmentSource);
  void use() const { glUseProgram(program_.id()); }
  GLint location(const char* uniform);

  void set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
  void set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
  void set(const char* uniform, glm::vec2 value) { glUniform2f(location(uniform), value.x, value.y); }
  void set(const char* uniform, glm::ivec2 value) { glUniform2i(location(uniform), value.x, value.y); }
  void set(const char* uniform, glm::vec3 value) { glUniform3f(location(uniform), value.x, value.y, value.z); }
  void set(const char* uniform, glm::vec4 value) { glUniform4f(location(uniform), value.x, value.y, value.z, value.w); }
  void set(const char* uniform, const glm::mat3& value);
  void set(const char* uniform, const glm::mat4& value);

 private:
  Handle<deleteProgram> program_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace render::gl

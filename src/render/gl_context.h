#pragma once
// A GLFW window with a current OpenGL 3.3 core context, and an off-screen target to draw pictures
// of any size into. Used by the window loop, the screenshot mode and the gui tests.
#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace outpost::render {

class GlContext {
  public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Opens the window (hidden when !visible) and makes its context current. False with a reason
    // when there is no display, or no GL 3.3 core.
    bool Open(int width, int height, bool visible, std::string* error);
    // Closes the window; the context that was current before Open becomes current again.
    void Close();
    void MakeCurrent() const;
    GLFWwindow* window() const { return window_; }
    bool isOpen() const { return window_ != nullptr; }

  private:
    GLFWwindow* window_ = nullptr;
    GLFWwindow* previous_ = nullptr;
    bool initialised_ = false;
};

// A framebuffer with colour and depth of its own.
class OffscreenTarget {
  public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Create(int width, int height, std::string* error);
    void Bind() const;    // draws go here
    void Unbind() const;  // back to the window
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// The bound framebuffer's pixels as RGBA, top row first (the order image files use).
void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba);

}  // namespace outpost::render

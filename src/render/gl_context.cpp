/*
 * Opens a GLFW window with an OpenGL context, provides a framebuffer for off-screen drawing and
 * reads pixels back. Open starts GLFW, creates the window, makes its context current and only then
 * loads the gl functions, so targets and pixel reads need a successful Open first. Once GLFW has
 * started, a failure in Open goes through Close, which undoes whatever was done so far. The count
 * of GLFW starts and the last error text are shared by all contexts in the process.
 */
#include "render/gl_context.h"

#include <algorithm>
#include <cstring>

#include "render/gl.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace outpost::render {
namespace {

std::string& LastGlfwError() {
    static std::string e;
    return e;
}
// GLFW owns the description and may reuse it after the callback returns, so the text is copied.
void OnGlfwError(int, const char* description) { LastGlfwError() = description ? description : "unknown error"; }

// Counts the contexts that started GLFW and have not closed: with two open, the first Close leaves
// 1 and the second reaches 0 and terminates GLFW.
int gInitCount = 0;

void* LoadSymbol(const char* name) { return reinterpret_cast<void*>(glfwGetProcAddress(name)); }

}  // namespace

GlContext::~GlContext() { Close(); }

bool GlContext::Open(int width, int height, bool visible, std::string* error) {
    Close();
    glfwSetErrorCallback(OnGlfwError);
    LastGlfwError().clear();
    if (!glfwInit()) {
        if (error)
            *error = "cannot open a window: " +
                     (LastGlfwError().empty() ? std::string("GLFW did not start") : LastGlfwError()) +
                     " (is there a display? set DISPLAY, or run under xvfb-run)";
        return false;
    }
    ++gInitCount;
    initialised_ = true;

    // Hints persist from one window to the next, so they are reset before these are set.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_COCOA_RETINA_FRAMEBUFFER, GLFW_TRUE);

    // GLFW rejects sizes below 1, and both values are divisors further down.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (visible) {
        // A phone-shaped window taller than the desk's screen is shrunk to fit, keeping its shape.
        if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
            int x = 0, y = 0, w = 0, h = 0;
            glfwGetMonitorWorkarea(monitor, &x, &y, &w, &h);
            if (w > 0 && h > 0) {
                // A 1080 x 1920 window on a 1920 x 1080 work area gets min(1, 1.64, 0.5175) =
                // 0.5175 and opens at 558 x 993; the 1.0 keeps small windows from growing.
                const double fit = std::min({1.0, 0.92 * w / width, 0.92 * h / height});
                width = std::max(1, static_cast<int>(width * fit));
                height = std::max(1, static_cast<int>(height * fit));
            }
        }
    }
    window_ = glfwCreateWindow(width, height, "Outpost", nullptr, nullptr);
    if (!window_) {
        if (error)
            *error = "cannot create an OpenGL 3.3 core window: " +
                     (LastGlfwError().empty() ? std::string("no reason given") : LastGlfwError());
        Close();
        return false;
    }
    glfwSetWindowSizeLimits(window_, 160, 160, GLFW_DONT_CARE, GLFW_DONT_CARE);
    // Must be read before the new context replaces it; Close makes it current again, so that
    // window has to outlive this one.
    previous_ = glfwGetCurrentContext();
    glfwMakeContextCurrent(window_);
    const char* missing = nullptr;
    if (!gl::Load(LoadSymbol, &missing)) {
        if (error) *error = std::string("the OpenGL driver lacks ") + (missing ? missing : "a needed function");
        Close();
        return false;
    }
    return true;
}

// Repeated calls do nothing, since each step clears the state it tests.
void GlContext::Close() {
    if (window_) {
        glfwMakeContextCurrent(previous_);
        glfwDestroyWindow(window_);
        window_ = nullptr;
        previous_ = nullptr;
    }
    if (initialised_) {
        initialised_ = false;
        if (--gInitCount == 0) glfwTerminate();
    }
}

void GlContext::MakeCurrent() const {
    if (window_) glfwMakeContextCurrent(window_);
}

OffscreenTarget::~OffscreenTarget() {
    // A zero fbo_ means Create never made the objects; otherwise their context must be current
    // here.
    if (fbo_ && glDeleteFramebuffers) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
}

bool OffscreenTarget::Create(int width, int height, std::string* error) {
    width_ = width;
    height_ = height;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // If the query writes nothing, maxSize stays 0 and every size is refused.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        if (error)
            *error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels is beyond what the GL driver draws (at most " + std::to_string(maxSize) + " a side)";
        return false;
    }
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "the off-screen framebuffer is not complete";
        return false;
    }
    return true;
}

void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
void OffscreenTarget::Unbind() const { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // Rows must arrive without padding: at alignment 8, a 3-pixel row of 12 bytes would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // With height 3, output row 0 is copied from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
}

}  // namespace outpost::render

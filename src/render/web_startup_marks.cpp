/*
 * Puts named marks on the browser's performance timeline through a line of inline JavaScript,
 * doing nothing where performance.mark is missing.
 */
#include "render/web_startup_marks.h"

#include <emscripten/emscripten.h>

namespace outpost::render {
namespace {

// clang-format off
EM_JS(void, outpost_page_mark, (const char* name), {
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('outpost:' + UTF8ToString(name));
});
// clang-format on

}  // namespace

void MarkStartup(const char* name) { outpost_page_mark(name); }

}  // namespace outpost::render

#pragma once
// The bounded file reader and the strict JSON reader: every file the game reads from outside goes
// through these (game.json, the levels, animation.json, publisher settings, input timelines,
// records), and each fault is named at its file, line and column.
#include <optional>
#include <string>
#include <string_view>

#include "content/json_reader.h"

namespace outpost::content {

// The folder the game reads by default, found from where the executable is: share/outpost/content
// beside its bin/ folder where it is installed, the content folder beside it in a build folder,
// else "content" in the working folder (content_dir.cpp).
std::string DefaultContentDir();

// A path as shown in messages: relative to the working folder when it lies inside it.
std::string DisplayPath(const std::string& path);

// Every file the game reads from outside goes through these. A file's bytes: a regular file (not
// a folder or FIFO) of at most 8 MiB; nullopt with the reason in `why` ("cannot be read: no such
// file", "is a folder, not a file", "is too large (...)").
std::optional<std::string> ReadContentBytes(const std::string& path, std::string& why);
// Byte offset of the first byte that is not strict UTF-8 (overlong forms and surrogates count as
// faults), or nullopt.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);
// "line L, column C" of a byte offset, as an editor shows it.
std::string LineAndColumn(std::string_view text, std::size_t byte);
// The text is strict UTF-8; else one fault at its line and column.
bool CheckUtf8(std::string_view text, ErrorSink& sink);
// A file's text (ReadContentBytes, then CheckUtf8), or nullopt with the fault reported.
std::optional<std::string> ReadTextFile(const std::string& path, ErrorSink& sink);
// Strict JSON (no comments, no trailing commas), any value at the root.
std::optional<Json> ParseJsonValue(std::string_view text, ErrorSink& sink);
// Strict JSON whose root must be an object.
std::optional<Json> ParseJsonText(std::string_view text, ErrorSink& sink);
// ReadTextFile, then ParseJsonText.
std::optional<Json> ReadJsonFile(const std::string& path, ErrorSink& sink);

}  // namespace outpost::content

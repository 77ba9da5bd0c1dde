// Every file the game reads from outside goes through here: bounded, regular files of strict UTF-8,
// and strict JSON, each fault at its line and column.
#include "content/content_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "content/json_depth.h"
#include "platform/storage.h"

namespace fs = std::filesystem;

namespace outpost::content {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

}  // namespace

std::string DisplayPath(const std::string& path) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) return path;
    fs::path p(path);
    if (p.is_relative()) return p.lexically_normal().generic_string();
    fs::path rel = p.lexically_normal().lexically_relative(cwd);
    if (rel.empty() || *rel.begin() == "..") return p.lexically_normal().generic_string();
    return rel.generic_string();
}

std::optional<std::string> ReadContentBytes(const std::string& path, std::string& why) {
    return engine::Storage::ReadBoundedFile(path, kMaxFileBytes, &why);
}

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
        else return i;
        if (i + len > n) return i;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past Unicode's end are not UTF-8 either.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::nullopt;
}

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') ++line, column = 1;
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool CheckUtf8(std::string_view text, ErrorSink& sink) {
    const std::optional<std::size_t> bad = FirstInvalidUtf8(text);
    if (!bad) return true;
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[*bad])));
    sink.Add(LineAndColumn(text, *bad), std::string("is not UTF-8 text: the byte ") + byte +
                                            " here does not begin a valid character (save the file as UTF-8)");
    return false;
}

std::optional<std::string> ReadTextFile(const std::string& path, ErrorSink& sink) {
    std::string why;
    std::optional<std::string> text = ReadContentBytes(path, why);
    if (!text) {
        sink.Add("", why);
        return std::nullopt;
    }
    if (!CheckUtf8(*text, sink)) return std::nullopt;
    return text;
}

namespace {

// Builds the document as the JSON library's own parser does, but hears a fault as a call instead
// of a throw, so reading a file needs no exceptions (the browser build is compiled without them).
class DocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    explicit DocumentBuilder(Json& document) : json_sax_dom_parser(document, false) {}
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        failed = true;
        syntax = e.id / 100 == 1;  // the library's parse errors are 1xx; a number too large is 406
        at = byte;
        what = e.what();
        return false;
    }
    bool failed = false;
    bool syntax = false;
    std::size_t at = 0;  // 1-based offset of the character that broke the parse
    std::string what;
};

}  // namespace

std::optional<Json> ParseJsonValue(std::string_view text, ErrorSink& sink) {
    if (const std::optional<std::size_t> deep = FirstTooDeep(text)) {
        sink.Add(LineAndColumn(text, *deep), "nests lists and objects deeper than " + std::to_string(kMaxJsonDepth) +
                                                 " levels (no file of the game needs that many)");
        return std::nullopt;
    }
    Json root;
    DocumentBuilder builder(root);
    if (Json::sax_parse(text.begin(), text.end(), &builder) && !builder.failed) return root;
    if (!builder.syntax) {
        sink.Add("", "is not valid JSON: " + builder.what);
        return std::nullopt;
    }
    // The line and column are what an editor shows.
    const std::size_t end = std::min<std::size_t>(builder.at > 0 ? builder.at - 1 : 0, text.size());
    std::string what = builder.what;
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> the reason.
    if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    sink.Add(LineAndColumn(text, end), "is not valid JSON: " + what);
    return std::nullopt;
}

std::optional<Json> ParseJsonText(std::string_view text, ErrorSink& sink) {
    std::optional<Json> root = ParseJsonValue(text, sink);
    if (root && !root->is_object()) {
        sink.Add("/", "must be an object { ... } (got " + Describe(*root) + ")");
        return std::nullopt;
    }
    return root;
}

std::optional<Json> ReadJsonFile(const std::string& path, ErrorSink& sink) {
    std::optional<std::string> text = ReadTextFile(path, sink);
    if (!text) return std::nullopt;
    return ParseJsonText(*text, sink);
}

}  // namespace outpost::content

/*
 * Writes a play session as a text file with one JSON object per line: a header, then commands in
 * the order they happened, then an end line holding the final state. While attached, the object is
 * the input's listener, and its callbacks turn input changes into commands stamped with the loop's
 * frame count. Open must come first, since lines written without an open file are dropped.
 * Separate static helpers carry a directory's files as hex inside JSON, write them back out, and
 * hash a directory tree.
 */
#include "app/automation/InputRecording.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/FrameLoop.h"
#include "engine/platform/Log.h"

namespace quirandel::app {

namespace {

using nlohmann::json;

const char* PhaseName(PointerPhase p) {
    return p == PointerPhase::Down ? "down" : p == PointerPhase::Move ? "move" : "up";
}

// 64-bit FNV-1a.
void Mix(uint64_t& h, const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // The cast keeps bytes of 0x80 and above from sign-extending into the upper bits of h
        // where char is signed. Since h carries over between calls, data fed in pieces hashes the
        // same as in one go.
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
}

constexpr char kHex[] = "0123456789abcdef";
// Four such files in hex stay within the longest line a recording may have.
constexpr uintmax_t kMaxStartFileBytes = 96 * 1024;

// Accepts lowercase only, matching kHex; an uppercase digit gives -1 and so fails the whole file.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

json InputRecording::DirectoryFiles(const std::filesystem::path& dir) {
    json files = json::object();
    // With an error code, a directory that can't be opened yields an empty object instead of
    // throwing.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        // The header is one line a replay must be able to read: a save is a few tens of kB.
        if (e.file_size(ec) > kMaxStartFileBytes) {
            engine::Log::Line("recording: " + e.path().string() +
                              " is too big to go into the recording; a replay "
                              "starts without it");
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        std::string hex;
        for (char c; in.get(c);) {
            // High half first: byte 0x4f becomes "4f". The unsigned cast keeps the index within 0
            // to 15.
            hex += kHex[static_cast<unsigned char>(c) >> 4];
            hex += kHex[static_cast<unsigned char>(c) & 15];
        }
        files[e.path().filename().string()] = hex;
    }
    return files;
}

bool InputRecording::WriteDirectoryFiles(const json& files, const std::filesystem::path& dir,
                                         std::string& error) {
    if (!files.is_object()) {
        error = "the recording's start files are not a list of names";
        return false;
    }
    // Files are checked and written one by one, so a failure can leave earlier ones already in
    // dir.
    for (const auto& [name, hex] : files.items()) {
        const std::filesystem::path file = dir / name;
        // Only plain names: a recording never writes outside the directory it is replayed in.
        if (name.empty() || name == "." || name == ".." || file.filename() != name || !hex.is_string() ||
            hex.get<std::string>().size() % 2) {
            error = "the recording's start file \"" + name + "\" is malformed";
            return false;
        }
        std::string bytes;
        const std::string& h = hex.get_ref<const std::string&>();
        for (size_t i = 0; i < h.size(); i += 2) {
            const int hi = HexDigit(h[i]), lo = HexDigit(h[i + 1]);
            if (hi < 0 || lo < 0) {
                error = "the recording's start file \"" + name + "\" is not hex";
                return false;
            }
            bytes += static_cast<char>(hi * 16 + lo);
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!(out << bytes) && !bytes.empty()) {
            error = "cannot write " + file.string() + " for the replay";
            return false;
        }
    }
    return true;
}

bool InputRecording::Open(const std::string& path, const json& header, std::string& error) {
    out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_) {
        error = "cannot write the recording " + path;
        return false;
    }
    // Goes straight to Write, so the header carries no "f" frame stamp.
    Write(header);
    return true;
}

void InputRecording::Attach(engine::Input& input, const FrameLoop& loop) {
    // Only a pointer is kept, so the loop must outlive the recording's use of it, up to Detach.
    loop_ = &loop;
    input.SetListener(this);
}

void InputRecording::Detach(engine::Input& input) {
    input.SetListener(nullptr);
    // The loop may end before the recording does: its last frame count stays.
    if (loop_) lastFrame_ = loop_->frame();
    loop_ = nullptr;
}

void InputRecording::Write(const json& line) {
    if (!out_.is_open()) return;
    // Indent -1 keeps each object on one line, and invalid UTF-8 is replaced instead of making
    // dump throw.
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

void InputRecording::Command(json command) {
    // After Detach, commands such as the end line still get the last known frame.
    command["f"] = loop_ ? loop_->frame() : lastFrame_;
    Write(command);
}

void InputRecording::Pointer(PointerPhase phase, int id, engine::Vector2 at) {
    Command({{"cmd", "pointer"}, {"phase", PhaseName(phase)}, {"id", id}, {"at", {at.x, at.y}}});
}

void InputRecording::AxisWritten(std::string_view name, float value) {
    Command({{"cmd", "axis"}, {"name", name}, {"value", value}});
}

void InputRecording::KeyWritten(std::string_view name, bool held) {
    Command({{"cmd", "key"}, {"name", name}, {"down", held}});
}

void InputRecording::PointerWritten(engine::Vector2 position, bool held) {
    Command({{"cmd", "pointer_at"}, {"at", {position.x, position.y}}, {"held", held}});
}

void InputRecording::AllReleased() { Command({{"cmd", "release_all"}}); }

void InputRecording::Finish(const json& state) {
    Command({{"cmd", "end"}, {"state", state}});
    out_.flush();
}

std::string InputRecording::ContentFingerprint(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration order is unspecified, so sorting keeps it from affecting the hash.
    std::sort(files.begin(), files.end());
    uint64_t h = 1469598103934665603ull;
    std::vector<char> buf(1 << 16);
    for (const fs::path& f : files) {
        const std::string rel = fs::relative(f, dir, ec).generic_string();
        // The extra byte is the string's terminating null, which separates name from contents: "a"
        // holding "bc" and "ab" holding "c" feed different bytes.
        Mix(h, rel.data(), rel.size() + 1);
        std::ifstream in(f, std::ios::binary);
        // A short final read fails but still has a count: 70000 bytes arrive as 65536, then 4464,
        // then 0 ends the loop.
        while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
            Mix(h, buf.data(), static_cast<size_t>(in.gcount()));
    }
    // Sixteen zero-padded hex digits plus the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace quirandel::app

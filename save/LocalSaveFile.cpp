/*
 * Reads and replaces one enciphered save file while keeping older copies beside it. Read, Peek and
 * Write act on Inspect's verdict, which decides whether the file may become the backup, must be
 * moved aside or has to stay untouched. Read falls back to the backup and may put it back in
 * place. Write enciphers first, then locks the directory, sweeps temporaries, inspects and only
 * then replaces. Encryption supplies the cipher and the passphrase, and SaveJson tests that the
 * plain text is a record.
 */
#include "save/LocalSaveFile.h"

#include "engine/platform/AtomicFile.h"
#include "engine/platform/DirectoryLock.h"
#include "engine/platform/StoragePaths.h"
#include "save/Encryption.h"
#include "save/SaveJson.h"

namespace Save {

namespace fs = std::filesystem;
using engine::AtomicFile;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The mark's bytes are not Base64 letters, so DecodeBase64 would refuse a file that starts with
// them. A file holding only the mark counts as empty.
std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? text.substr(kByteOrderMark.size())
                                                                   : text;
}

}  // namespace

bool KnownGoodSaves::Holds(const fs::path& file, const std::string& bytes) const {
    auto it = known_.find(file);
    // The passphrase must match too: the same bytes can't be taken as readable once the key has
    // changed.
    return it != known_.end() && it->second.bytes == bytes && it->second.passphrase == Encryption::hash;
}

void KnownGoodSaves::Remember(const fs::path& file, std::string bytes) {
    known_[file] = Known{std::move(bytes), Encryption::hash};
}

LocalSaveFile::LocalSaveFile(fs::path file, engine::FileLayer& layer)
    : file_(std::move(file)), layer_(&layer) {}

fs::path LocalSaveFile::PathFor(std::string_view name) {
    return engine::StoragePaths::DataDir() / (std::string(name) + ".json");
}

fs::path LocalSaveFile::backupPath() const {
    fs::path p = file_;
    // Appends to the whole name, so "x.json" becomes "x.json.bak"; replace_extension would drop
    // the ".json".
    p += ".bak";
    return p;
}

// A null `json` asks for the verdict alone; `error` must not be null. `json` is written only for
// Good and `error` only for Blocked and Unreadable, so callers can take an untouched `error` to
// mean that nothing went wrong.
LocalSaveFile::Content LocalSaveFile::Inspect(const fs::path& file, std::string* json,
                                              std::string* error) const {
    AtomicFile::ReadResult read = AtomicFile::Read(file);
    if (read.status == AtomicFile::ReadResult::Status::Missing) return Content::Missing;
    if (!read.ok()) {
        *error = read.error;
        // Only a regular file whose content is no save may be kept aside: a directory, a device or
        // a save we merely failed to read must stay where it is.
        return read.tooLarge ? Content::Unreadable : Content::Blocked;
    }
    std::string_view text = WithoutByteOrderMark(read.bytes);
    if (text.empty()) return Content::Empty;
    // The shortcut serves only callers that want no text, since the memory holds the enciphered
    // bytes and not the plain record.
    if (!json && known_ && known_->Holds(file, read.bytes)) return Content::Good;
    std::string why;
    std::optional<std::string> plain = Encryption::Decrypt(text, &why);
    if (!plain) {
        *error = file.string() + " " + why;
        return Content::Unreadable;
    }
    // A wrong passphrase can by chance give valid padding, so the plain text must also parse as a
    // record. An empty text fails without a reason, hence the substitute word in the message.
    if (!SaveJson::Read(*plain, &why)) {
        *error = file.string() + " deciphers, but is " + (why.empty() ? std::string("empty") : why);
        return Content::Unreadable;
    }
    if (known_) known_->Remember(file, read.bytes);
    if (json) *json = std::move(*plain);
    return Content::Good;
}

// Both outcomes add a notice; a failure also fills `error`, which lets Write return it as its own.
// `aside` and `error` must not be null.
bool LocalSaveFile::KeepAside(std::string_view label, std::vector<std::string>& notices, fs::path* aside,
                              std::string* error) {
    AtomicFile::Result kept = AtomicFile::KeepAside(file_, label, aside, *layer_);
    if (!kept) {
        *error = kept.error;
        notices.push_back("could not keep " + file_.string() + " aside: " + kept.error);
        return false;
    }
    notices.push_back("kept " + file_.filename().string() + " as " + aside->filename().string());
    return true;
}

LocalSaveFile::ReadOutcome LocalSaveFile::Read() {
    ReadOutcome out;
    std::string error;
    const Content content = Inspect(file_, &out.json, &error);
    switch (content) {
        // A missing or empty file ends the read without a look at the backup; otherwise a save
        // emptied by EmptyForFirstStart could come back from an older ".bak".
        case Content::Missing: out.status = ReadOutcome::Status::Missing; return out;
        case Content::Empty: out.status = ReadOutcome::Status::Empty; return out;
        case Content::Good: out.status = ReadOutcome::Status::Text; return out;
        case Content::Blocked:
        case Content::Unreadable: break;
    }
    // What is no regular file, or could not be read, is neither moved nor replaced by the backup.
    const bool blocked = content == Content::Blocked;
    out.status = ReadOutcome::Status::Unreadable;
    out.notices.push_back("cannot read the save: " + error);
    std::string keepError;
    // Only a file kept aside may be replaced by the backup: one that could not be moved is the
    // player's last copy of whatever it holds.
    const bool keptAside = !blocked && KeepAside("unreadable", out.notices, &out.keptAside, &keepError);

    std::string backupError;
    // The backup is tried even when the file is blocked or could not be moved. Its text then
    // serves this run, while the file on disk stays as it is.
    if (Inspect(backupPath(), &out.json, &backupError) == Content::Good) {
        out.status = ReadOutcome::Status::Text;
        out.fromBackup = true;
        out.notices.push_back("using the previous save from " + backupPath().filename().string());
        if (keptAside) RestoreBackup(out.notices);
    } else if (!backupError.empty()) {
        // A missing or empty backup leaves backupError empty and so adds no notice.
        out.notices.push_back("the backup can't be read either: " + backupError);
    }
    return out;
}

// The backup becomes the save again, so the next start reads it even when nothing is saved in
// this run (the unreadable file is already kept aside).
void LocalSaveFile::RestoreBackup(std::vector<std::string>& notices) {
    // Reads the file again because Inspect hands out only the plain text; the enciphered bytes are
    // copied unchanged.
    AtomicFile::ReadResult backup = AtomicFile::Read(backupPath());
    AtomicFile::Options options;
    options.sync = sync_;
    if (!backup.ok()) {
        // A failure here is only a notice, since Read already has the text from the backup.
        notices.push_back("could not restore the backup as the save: " + backup.error);
        return;
    }
    engine::DirectoryLock lock(file_.parent_path().empty() ? fs::path(".") : file_.parent_path());
    AtomicFile::Result restored = AtomicFile::Replace(file_, backup.bytes, options, *layer_);
    if (!restored) notices.push_back("could not restore the backup as the save: " + restored.error);
}

LocalSaveFile::ReadOutcome LocalSaveFile::Peek() const {
    ReadOutcome out;
    std::string error;
    switch (Inspect(file_, &out.json, &error)) {
        case Content::Missing: out.status = ReadOutcome::Status::Missing; break;
        case Content::Empty: out.status = ReadOutcome::Status::Empty; break;
        case Content::Good: out.status = ReadOutcome::Status::Text; break;
        case Content::Blocked:
        case Content::Unreadable:
            out.status = ReadOutcome::Status::Unreadable;
            out.notices.push_back(error);
            break;
    }
    return out;
}

LocalSaveFile::WriteOutcome LocalSaveFile::Write(std::string_view json) {
    WriteOutcome out;
    std::string bytes;
    // An empty text is written as zero bytes, which Inspect reports as Empty. Enciphered, it would
    // be one block of padding that deciphers to nothing and counts as Unreadable.
    if (!json.empty()) {
        std::string why;
        std::optional<std::string> cipher = Encryption::Encrypt(json, &why);
        if (!cipher) {
            out.error = "cannot encipher the save: " + why;
            return out;
        }
        bytes = std::move(*cipher);
    }
    // A bare file name has no parent path and means the current directory.
    fs::path dir = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    if (!engine::StoragePaths::EnsureDirectory(dir, &out.error)) return out;
    // The game and the tool both write under this lock, so the temporaries found here are those
    // of a writer that was killed before its rename.
    engine::DirectoryLock lock(dir);
    if (!lock.held()) {
        out.error = lock.error();
        return out;
    }
    AtomicFile::SweepTemporaries(file_);
    AtomicFile::SweepTemporaries(backupPath());

    std::string error;
    AtomicFile::Options options;
    options.sync = sync_;
    // Runs under the lock, so the verdict still fits the file when a writer that honours the lock
    // replaces it. The null `json` allows the known-good shortcut.
    switch (Inspect(file_, nullptr, &error)) {
        // Only a good save becomes the backup; an empty or damaged file would otherwise push out
        // the last readable one.
        case Content::Good: options.keepPreviousAs = backupPath(); break;
        case Content::Blocked: out.error = error; return out;
        case Content::Unreadable:
            out.notices.push_back("the save on disk can't be read: " + error);
            // If the move fails, the write stops here and the old file stays in place.
            if (!KeepAside("unreadable", out.notices, &out.keptAside, &out.error)) return out;
            break;
        case Content::Missing:
        case Content::Empty: break;
    }
    AtomicFile::Result written = AtomicFile::Replace(file_, bytes, options, *layer_);
    // Tests `replaced` and not `ok`, because the new bytes are on disk even when a later step
    // failed. Empty files are not remembered, as Inspect returns before it would look them up.
    if (written.replaced && !bytes.empty() && known_) known_->Remember(file_, bytes);
    if (!written.notice.empty()) out.notices.push_back(written.notice);
    out.ok = written.ok;
    out.replaced = written.replaced;
    out.error = written.error;
    return out;
}

LocalSaveFile::WriteOutcome LocalSaveFile::EmptyForFirstStart() {
    WriteOutcome out;
    AtomicFile::ReadResult read = AtomicFile::Read(file_);
    // Even a good save is moved, so no Inspect is needed: whatever has content is kept.
    if (read.ok() && !WithoutByteOrderMark(read.bytes).empty()) {
        if (!KeepAside("before-first-start", out.notices, &out.keptAside, &out.error)) return out;
    } else if (read.status == AtomicFile::ReadResult::Status::Failed) {
        out.error = read.error;
        return out;
    }
    // By now the file is missing or empty, so Write sets no keepPreviousAs and an existing backup
    // is not replaced.
    WriteOutcome written = Write("");
    // Puts the notices of the move first, in the order things happened.
    written.notices.insert(written.notices.begin(), out.notices.begin(), out.notices.end());
    if (written.keptAside.empty()) written.keptAside = out.keptAside;
    return written;
}

}  // namespace Save

// Atomic writes (temporary, fsync, rename, fsync of the folder) and bounded reads of the save
// files in the engine's writable folder.
#include "save/SaveFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Files.h"
#include "engine/Log.h"
#include "save/SaveFileOps.h"

namespace {

// Saving turns a plain name into a full path with SavePath, and CommitSaveFile then writes a
// ".tmp" sibling, syncs it, renames it over the target and syncs the folder. The commit's calls go
// through the SaveFileOps table, while reads, existence checks, removals and the moving aside of
// damaged files call the system directly. CommitSaveFile reports its failed step and errno without
// logging, and WriteSaveFile turns them into the log line. The temporary's name derives from the
// target's, so two commits of one path must not overlap.
constexpr mode_t kSaveFileMode = 0644;

// An empty name would give the folder itself, and refusing a leading '.' also rules out "..", so
// with no '/' the path stays directly inside the writable folder.
bool IsSafeSaveName(const char* name) {
  return name != nullptr && name[0] != '\0' && name[0] != '.' && std::strchr(name, '/') == nullptr;
}

bool WriteAll(const SaveFileOps& ops, int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t done = ops.Write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      // A write of 0 bytes sets no errno, yet CommitSaveFile reads errno for its report, so one is
      // supplied here.
      if (done == 0) errno = ENOSPC;
      return false;
    }
    // A short write is not a failure: if 60 of 100 bytes went out, the next round offers the
    // remaining 40.
    data += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be opened or synced (some file systems
// refuse) leaves the file written all the same, so this is not a failure.
void SyncFolder(const SaveFileOps& ops, const char* path) {
  SavePathBuf dir;
  const char* slash = std::strrchr(path, '/');
  // The slash is kept in the length, so "/a/b" gives "/a/" and a file directly under the root
  // gives "/" instead of an empty path.
  const size_t length = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
  if (length == 0 || length >= sizeof dir.text) {
    std::snprintf(dir.text, sizeof dir.text, ".");
  } else {
    std::memcpy(dir.text, path, length);
    dir.text[length] = '\0';
  }
  const int fd = ops.Open(dir.text, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  ops.Fsync(fd);
  ops.Close(fd);
}

}  // namespace

bool SavePath(const char* name, const char* suffix, SavePathBuf* out) {
  out->text[0] = '\0';
  if (!IsSafeSaveName(name)) {
    engine::Log("save: refused file name %s", name != nullptr ? name : "(null)");
    return false;
  }
  // Folder and name are joined without a separator, so the writable path must already end in '/'.
  const int n = std::snprintf(out->text, sizeof out->text, "%s%s%s", engine::Files::GetWritablePath().c_str(),
                              name, suffix);
  // snprintf returns the length it needed, so 4095 characters still fit with the NUL and 4096 mean
  // a cut path, which is emptied before returning.
  if (n < 0 || static_cast<size_t>(n) >= sizeof out->text) {
    engine::Log("save: the path of %s is too long", name);
    out->text[0] = '\0';
    return false;
  }
  return true;
}

bool WriteSaveFile(const char* name, const void* data, size_t size) {
  return WriteSaveFile(name, data, size, kSaveFileMode);
}

bool WriteSaveFile(const char* name, const void* data, size_t size, unsigned mode) {
  SavePathBuf path;
  if (!SavePath(name, "", &path)) return false;
  SaveCommitError error;
  if (CommitSaveFile(path.text, data, size, mode, &error)) return true;
  engine::Log("save: cannot %s %s: %s", error.stage, name, std::strerror(error.error));
  return false;
}

bool CommitSaveFile(const char* path, const void* data, size_t size, unsigned mode, SaveCommitError* error) {
  SavePathBuf temp;
  // The temporary lies in the target's own folder, so the rename stays within one file system and
  // replaces the file in one step.
  const int n = std::snprintf(temp.text, sizeof temp.text, "%s.tmp", path);
  if (n < 0 || static_cast<size_t>(n) >= sizeof temp.text) {
    *error = {"name", ENAMETOOLONG};
    return false;
  }
  const SaveFileOps& ops = GetSaveFileOps();
  const int fd = ops.Open(temp.text, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    *error = {"create", errno};
    return false;
  }
  const char* stage = nullptr;
  int code = 0;
  if (!WriteAll(ops, fd, static_cast<const char*>(data), size)) {
    stage = "write";
  } else if (ops.Fsync(fd) != 0) {
    stage = "sync";
  }
  // errno is taken before Close, which may overwrite it.
  if (stage != nullptr) code = errno;
  // The descriptor is closed even after a failed write or sync, but a close error counts only when
  // nothing failed earlier, so the first cause is the one reported.
  if (ops.Close(fd) != 0 && stage == nullptr) {
    stage = "close";
    code = errno;
  }
  if (stage == nullptr && ops.Rename(temp.text, path) != 0) {
    stage = "rename";
    code = errno;
  }
  if (stage != nullptr) {
    *error = {stage, code};
    ::unlink(temp.text);
    return false;
  }
  SyncFolder(ops, path);
  return true;
}

// A refused name reads as kMissing. With a capacity of 10, a 10-byte file fills the buffer, the
// probe then reads 0 bytes and the result is kOk without a NUL, while an 11th byte gives
// kTooLarge. On any result but kOk the size stays 0, though the buffer may have been partly
// filled.
SaveReadResult ReadSaveFile(const char* name, char* buffer, size_t capacity, size_t* size) {
  *size = 0;
  SavePathBuf path;
  if (!SavePath(name, "", &path)) return SaveReadResult::kMissing;
  const int fd = ::open(path.text, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? SaveReadResult::kMissing : SaveReadResult::kError;
  SaveReadResult result = SaveReadResult::kOk;
  size_t used = 0;
  while (true) {
    // One byte past the capacity tells a file that fits from one that does not.
    char probe = 0;
    char* target = used < capacity ? buffer + used : &probe;
    const size_t want = used < capacity ? capacity - used : 1;
    const ssize_t got = ::read(fd, target, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result = SaveReadResult::kError;
      break;
    }
    if (got == 0) break;
    if (target == &probe) {
      result = SaveReadResult::kTooLarge;
      break;
    }
    used += static_cast<size_t>(got);
  }
  ::close(fd);
  if (result != SaveReadResult::kOk) return result;
  if (used < capacity) buffer[used] = '\0';
  *size = used;
  return SaveReadResult::kOk;
}

bool SaveFileExists(const char* name) {
  SavePathBuf path;
  struct stat info;
  return SavePath(name, "", &path) && ::stat(path.text, &info) == 0 && S_ISREG(info.st_mode);
}

bool RemoveSaveFile(const char* name) {
  SavePathBuf path;
  if (!SavePath(name, "", &path)) return false;
  // A file that was not there counts as removed.
  return ::unlink(path.text) == 0 || errno == ENOENT;
}

void KeepBadSaveFile(const char* name, const char* reason) {
  SavePathBuf path, bad;
  if (!SavePath(name, "", &path) || !SavePath(name, ".bad", &bad)) return;
  // The rename replaces an earlier ".bad" of the same name, so just the latest damaged copy is
  // kept.
  if (std::rename(path.text, bad.text) != 0) {
    engine::Log("save: %s is damaged (%s) and cannot be moved aside: %s", name, reason, std::strerror(errno));
    return;
  }
  engine::Log("save: %s is damaged (%s), kept as %s.bad; the game goes on without it", name, reason, name);
}

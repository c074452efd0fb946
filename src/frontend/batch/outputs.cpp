/*
 * Puts a command's results in place without leaving half-written files under their final names.
 * CheckOutputs first refuses names that collide with an input, with each other or with a file
 * already there. Stage then writes each result in full to a temporary file beside its target, or
 * holds it in memory for standard output. Commit sends the stream and renames the files, and the
 * destructor removes whatever was staged but never renamed.
 */
#include "frontend/batch/outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "frontend/batch/arguments.h"
#include "frontend/batch/asked_to_end.h"
#include "frontend/batch/picture_files.h"

namespace frontend::batch {

namespace fs = std::filesystem;

namespace {

// Where a name leads: the file itself when there is one, else the name with
// its links and dots resolved, so that two names of one future file match.
struct Place {
  // Decides which fields count: device and inode when true, the name alone when false.
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  fs::path name;
};

Place PlaceOf(const fs::path& file) {
  Place place;
  struct stat st {};
  // stat follows links, so a link to a file gets the identity of the file it leads to.
  if (::stat(file.c_str(), &st) == 0) {
    place.exists = true;
    place.device = st.st_dev;
    place.inode = st.st_ino;
  }
  std::error_code ec;
  place.name = fs::weakly_canonical(fs::absolute(file, ec), ec);
  // When the links cannot be resolved, the dots are still folded by text alone: /a/./b/../c
  // becomes /a/c.
  if (ec) place.name = fs::absolute(file, ec).lexically_normal();
  return place;
}

bool SamePlace(const Place& a, const Place& b) {
  if (a.exists != b.exists) return false;
  // Device and inode together identify a file, so two hard links to it match although their names
  // differ.
  return a.exists ? a.device == b.device && a.inode == b.inode : a.name == b.name;
}

[[noreturn]] void CannotWrite(const fs::path& file, const std::string& why) {
  throw BatchError("cannot write " + (IsStandardStream(file) ? "standard output" : Shown(file)) +
                   ": " + why);
}

// All the bytes to standard output. A reader that went away is a failure to
// report, not a signal to die of.
void WriteStandardOutput(std::span<const uint8_t> bytes) {
  // Stays ignored for the rest of the process. A write to a closed pipe then returns EPIPE, which
  // reaches CannotWrite below.
  std::signal(SIGPIPE, SIG_IGN);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of nothing sets no errno, so it is reported as EIO rather than retried forever.
    if (n <= 0) CannotWrite("-", std::strerror(n < 0 ? errno : EIO));
    done += static_cast<size_t>(n);
  }
}

void RemoveQuietly(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

}  // namespace

void CheckOutputs(std::span<const fs::path> inputs, std::span<const OutputName> outputs,
                  bool force) {
  // Standard input and output are streams, never a file of the user's to keep.
  std::vector<Place> inputPlaces;
  for (const fs::path& input : inputs) {
    // The empty Place keeps inputPlaces in step with inputs, index for index; the comparison below
    // skips it.
    inputPlaces.push_back(IsStandardStream(input) ? Place{} : PlaceOf(input));
  }
  std::vector<Place> outputPlaces;
  const OutputName* toStandardOutput = nullptr;
  for (const OutputName& output : outputs) {
    if (IsStandardStream(output.file)) {
      if (toStandardOutput) {
        throw UsageError("standard output cannot carry both " + toStandardOutput->what + " and " +
                         output.what + ": name " + output.what + " with " + output.option);
      }
      toStandardOutput = &output;
      outputPlaces.push_back(Place{});
      continue;
    }
    const Place place = PlaceOf(output.file);
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (IsStandardStream(inputs[i])) continue;
      if (SamePlace(place, inputPlaces[i])) {
        throw BatchError(Shown(output.file) + " would replace the input " + Shown(inputs[i]) +
                         ": name " + output.what + " otherwise with " + output.option);
      }
    }
    for (size_t i = 0; i < outputPlaces.size(); ++i) {
      if (IsStandardStream(outputs[i].file)) continue;
      if (SamePlace(place, outputPlaces[i])) {
        throw BatchError(Shown(output.file) + " is named for both " + outputs[i].what + " and " +
                         output.what);
      }
    }
    outputPlaces.push_back(place);
  }
  // Force waives only the check for existing files. Collisions with an input or between outputs
  // were refused above regardless.
  if (force) return;
  for (size_t i = 0; i < outputs.size(); ++i) {
    // A name the user gave is taken as leave to replace the file; only a derived name is held
    // back.
    if (!outputs[i].named && !IsStandardStream(outputs[i].file) && outputPlaces[i].exists) {
      throw BatchError(Shown(outputs[i].file) + " is there already: name " + outputs[i].what +
                       " with " + outputs[i].option +
                       (outputs[i].option == "-o" ? "" : " (or both with -o)") +
                       ", or add --force to replace it");
    }
  }
}

Outputs::~Outputs() {
  for (const Staged& s : staged_) RemoveQuietly(s.temp);
}

void Outputs::Stage(const fs::path& file, std::span<const uint8_t> bytes) {
  if (IsStandardStream(file)) {
    // The bytes are copied, so the caller's buffer may go before Commit. A second stream staged
    // here would replace the first.
    standardOutput_.emplace(bytes.begin(), bytes.end());
    return;
  }
  struct stat target {};
  const bool exists = ::stat(file.c_str(), &target) == 0;
  if (exists && S_ISDIR(target.st_mode)) CannotWrite(file, "it is a folder");
  // Never a FIFO, a device or a socket replaced with a file of our own.
  if (exists && !S_ISREG(target.st_mode)) CannotWrite(file, "it is not a file");
  // A file its owner may not write is one the user keeps as it is.
  if (exists && (target.st_mode & S_IWUSR) == 0) CannotWrite(file, std::strerror(EACCES));

  static unsigned counter = 0;
  // The temporary file shares the target's folder because rename cannot move a file across file
  // systems.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp =
        folder / (".zuv-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
    // O_EXCL makes the open fail if the name is taken, so no existing file is overwritten. Only
    // that failure leads to another try, with the next counter value, up to 100 in all.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) CannotWrite(file, std::strerror(errno));
  }
  if (fd < 0) CannotWrite(file, std::strerror(EEXIST));
  // Recorded before any byte is written, so that the destructor removes the temporary file if a
  // later step throws.
  staged_.push_back({file, temp});
  // The rename puts a new file in the old one's place, so its permissions are carried over: a
  // target of mode 0640 stays 0640. A new target keeps 0666 less the umask.
  if (exists) ::fchmod(fd, target.st_mode & 07777);

  int err = 0;
  size_t done = 0;
  while (done < bytes.size() && !err) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) err = n < 0 ? errno : EIO;
    if (n > 0) done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that the final name does not come to stand for data not yet on
  // disk. EINVAL means the file cannot be synced, which is let pass.
  if (!err && ::fsync(fd) != 0 && errno != EINVAL) err = errno;
  // Closed even after a failed write, to free the descriptor; close can also report a late write
  // error. The first error is the one kept.
  if (::close(fd) != 0 && !err) err = errno;
  if (err) CannotWrite(file, std::strerror(err));
}

void Outputs::Commit() {
  // The last point at which a request to end leaves every target untouched.
  ThrowIfAskedToEnd();
  // The stream first: when it fails, no file is put in place either.
  if (standardOutput_) {
    WriteStandardOutput(*standardOutput_);
    standardOutput_.reset();
  }
  while (!staged_.empty()) {
    const Staged& s = staged_.front();
    if (std::rename(s.temp.c_str(), s.target.c_str()) != 0) {
      const int err = errno;
      CannotWrite(s.target, std::strerror(err));
    }
    // Dropped only once renamed. When a rename fails, that entry and those after it stay listed
    // for the destructor to remove.
    staged_.erase(staged_.begin());
  }
}

}  // namespace frontend::batch

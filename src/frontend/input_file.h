// A file the front-ends read (a key script, a batch command's input), opened so
// that no name can make them wait: a FIFO, a device or a socket is opened without
// waiting and refused at once, as the program's own reads do. Everything is read
// through the one descriptor that was checked, so a file swapped under the name
// in between is never read.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/signals.h"

namespace frontend {

class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Opens a regular file; false with problem() saying why ("not a file, but a
  // named pipe", "No such file or directory") for anything else.
  bool Open(const std::filesystem::path& file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
      // A FIFO with no writer refuses a non-blocking open for writing only; for
      // reading, ENXIO is a socket or a device without a driver.
      problem_ = errno == ENXIO ? "not a file" : std::strerror(errno);
      return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
      problem_ = std::strerror(errno);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      problem_ = S_ISDIR(st.st_mode)    ? "not a file, but a folder"
                 : S_ISFIFO(st.st_mode) ? "not a file, but a named pipe"
                 : S_ISSOCK(st.st_mode) ? "not a file, but a socket"
                                        : "not a file, but a device";
      return false;
    }
    // Reads of a regular file never wait; the flag goes all the same.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
  }

  // Standard input, which may also be a pipe or a socket: what the user sends
  // in on purpose. A terminal is refused, since nobody types a picture.
  bool OpenStandardInput() {
    fd_ = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) {
      problem_ = errno == EBADF ? "it is closed" : std::strerror(errno);
      return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
      problem_ = std::strerror(errno);
      return false;
    }
    if (S_ISDIR(st.st_mode)) {
      problem_ = "not a file, but a folder";
      return false;
    }
    if (::isatty(fd_)) {
      problem_ = "it is a terminal: send the file in through a pipe or name it";
      return false;
    }
    stream_ = !S_ISREG(st.st_mode);
    size_ = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    return true;
  }

  // The size the file had when it was opened.
  uint64_t size() const { return size_; }
  const std::string& problem() const { return problem_; }

  // The checked descriptor, handed over to whoever reads on (a stream, say);
  // this file no longer closes it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

  // Up to `limit` bytes from where the last read ended; false with problem()
  // set when reading fails. `complete` tells whether the end of the file came
  // within the limit.
  bool Read(size_t limit, std::vector<uint8_t>& out, bool& complete) {
    out.clear();
    complete = false;
    uint8_t buffer[65536];
    while (true) {
      const size_t want =
          out.size() < limit ? std::min(sizeof buffer, limit - out.size() + 1) : size_t{1};
      // A pipe may keep the reader waiting: a request to end is looked at
      // every tenth of a second meanwhile.
      if (stream_ && !ReadyOrEnded()) return false;
      const ssize_t got = ::read(fd_, buffer, want);
      if (got < 0 && errno == EINTR && platform::EndSignalled()) {
        problem_ = "stopped";
        return false;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        problem_ = std::strerror(errno);
        return false;
      }
      if (got == 0) {
        complete = true;
        return true;
      }
      const size_t room = limit - out.size();
      out.insert(out.end(), buffer, buffer + std::min(room, static_cast<size_t>(got)));
      // The size may change under our feet; the limit holds all the same.
      if (static_cast<size_t>(got) > room) return true;
    }
  }

 private:
  bool ReadyOrEnded() {
    pollfd p{fd_, POLLIN, 0};
    while (true) {
      if (platform::EndSignalled()) {
        problem_ = "stopped";
        return false;
      }
      const int n = ::poll(&p, 1, 100);
      if (n > 0) return true;
      if (n < 0 && errno != EINTR) {
        problem_ = std::strerror(errno);
        return false;
      }
    }
  }

  int fd_ = -1;
  bool stream_ = false;
  uint64_t size_ = 0;
  std::string problem_;
};

}  // namespace frontend

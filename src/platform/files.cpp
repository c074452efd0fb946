// The file services of the emulated PC: names typed the DOS way ("\" between
// folders, any case) mapped onto a file system that distinguishes case, memory
// images, sequential text files and the directory listing.
//
// Every write goes to a fresh temporary file in the target's folder that is renamed
// over the target only once all bytes are safely out, so a failed save leaves the
// old file as it was. Every failure reaches Fail with a classic PC-style
// description after all cleanup is done (the handler may end the program).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "formats/pic.h"
#include "formats/text_lines.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/memory_image_file.h"
#include "platform/replace_file.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kListColumnWidth = 13;  // "NAME1234.EXT" and a blank

// Text files are read up to this many bytes; the program reads at most a few
// lines of them (the AutoTag).
constexpr size_t kTextFileLimit = 64 * 1024;

// Letters of code page 437 that have both cases there, small then capital.
constexpr std::pair<uint8_t, uint8_t> kAccentedCases[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
    {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
};

// Names are code page 437: ASCII letters and the accented letters with a capital
// of their own match either case.
char Upper(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  for (const auto& [small, capital] : kAccentedCases) {
    if (static_cast<uint8_t>(c) == small) return static_cast<char>(capital);
  }
  return c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// * matches any run of characters, ? any one character; letters ignore case.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// As on DOS, "NAME.*" also finds "NAME" without an extension, so "*.*" lists all.
bool PatternMatches(std::string_view pattern, std::string_view name) {
  if (WildcardMatch(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    return WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

fs::path BaseDirectory(const fs::path& dir) {
  if (!dir.empty()) return dir;
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? fs::path(".") : cwd;
}

// The entry of `dir` that `part` (code page 437, as typed) names: the exact
// name in UTF-8 when it exists, else the first (in byte order) whose name in
// code page 437 matches ignoring case, else `part` in UTF-8. Names on the disk
// are UTF-8, so shells and file managers show them as the program does.
std::string MatchEntry(const fs::path& dir, const std::string& part) {
  std::error_code ec;
  const std::string onDisk = Utf8FromCp437(part);
  if (fs::exists(fs::symlink_status(dir / onDisk, ec))) return onDisk;
  std::string best;
  bool found = false;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(Cp437FromUtf8(entry), part) && (!found || entry < best)) {
      best = entry;
      found = true;
    }
  }
  return found ? best : onDisk;
}

bool IsStartupPicture(std::string_view name) {
  return std::any_of(formats::pic::kShippedPictures.begin(), formats::pic::kShippedPictures.end(),
                     [&](const char* shipped) { return SameIgnoringCase(name, shipped); });
}

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

fs::path FolderOf(const fs::path& file) {
  fs::path parent = file.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

Failure DescribeErrno(int err, const fs::path& file) {
  switch (err) {
    case ENOENT:
      return IsDirectory(FolderOf(file)) ? Failure::FileNotFound : Failure::PathNotFound;
    case ENOTDIR:
      return Failure::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return Failure::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Failure::DiskFull;
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return Failure::BadFileName;
    case EMFILE:
    case ENFILE:
      return Failure::TooManyFiles;
    case ENOMEM:
      return Failure::OutOfMemory;
    default:
      return Failure::DeviceIOError;
  }
}

// None when the typed name can name a file, else the failure to report. Wildcards
// and NUL bytes are refused as on DOS; a directory is not a file.
Failure NameProblem(std::string_view typed, const fs::path& resolved) {
  if (typed.empty() || resolved.empty()) return Failure::BadFileName;
  if (typed.find_first_of(std::string_view("*?\0", 3)) != std::string_view::npos) {
    return Failure::BadFileName;
  }
  if (IsDirectory(resolved)) return Failure::BadFileName;
  return Failure::None;
}

// Reads up to `limit` bytes of a regular file; None on success, else the failure
// to report. Anything else under the name (a FIFO, a device, a socket) is opened
// without waiting, refused at once and reported as a missing file, so no name can
// make the program wait or read without end. A file whose size changes while it
// is read is refused too: what was read may be half old, half new.
Failure ReadBytes(const fs::path& file, size_t limit, std::string& out) {
  out.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENXIO ? Failure::FileNotFound : DescribeErrno(errno, file);
  struct stat before {};
  if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
    ::close(fd);
    return Failure::FileNotFound;
  }
  const size_t want = std::min(limit, static_cast<size_t>(before.st_size));
  out.resize(want);
  size_t got = 0;
  int err = 0;
  while (got < want) {
    const ssize_t n = ::read(fd, out.data() + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  struct stat after {};
  const bool changed = ::fstat(fd, &after) != 0 || after.st_size != before.st_size ||
                       after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
                       after.st_mtim.tv_nsec != before.st_mtim.tv_nsec;
  ::close(fd);
  if (err) return DescribeErrno(err, file);
  if (got < want || changed) return Failure::DeviceIOError;
  return Failure::None;
}

// A file that DOS would call read-only: the owner may not write it. Checked on
// the mode bits rather than by access(), so it holds for every user alike.
bool IsReadOnly(const fs::path& file) {
  std::error_code ec;
  fs::file_status st = fs::status(file, ec);
  if (ec || !fs::exists(st)) return false;
  return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

struct Temp {
  fs::path path;
  std::FILE* f = nullptr;
};

// Opens a new temporary file next to `target`; None on success.
Failure OpenTemp(const fs::path& target, Temp& temp) {
  static unsigned counter = 0;
  if (IsReadOnly(target)) return Failure::PermissionDenied;
  // A save never replaces a FIFO, a device or a socket with a file of its own.
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) return Failure::FileNotFound;
  fs::path folder = FolderOf(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string leaf =
        ".zuv-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    fs::path p = folder / leaf;
    std::FILE* f = std::fopen(p.c_str(), "wbx");  // x: never reuse an existing file
    if (f) {
      temp.path = p;
      temp.f = f;
      std::error_code ec;
      if (IsRegularFile(target)) fs::permissions(p, fs::status(target, ec).permissions(), ec);
      return Failure::None;
    }
    if (errno != EEXIST) return DescribeErrno(errno, target);
  }
  return Failure::PermissionDenied;
}

void RemoveTemp(const Temp& temp) {
  std::error_code ec;
  fs::remove(temp.path, ec);
}

// Flushes and closes the temporary file; when not every byte went out it is
// removed. `err` is a write failure seen earlier.
Failure CloseTemp(Temp& temp, const fs::path& target, int err) {
  if (std::fflush(temp.f) != 0 && !err) err = errno;
  if (!err && ::fsync(::fileno(temp.f)) != 0 && errno != EINVAL) err = errno;
  if (std::fclose(temp.f) != 0 && !err) err = errno;
  temp.f = nullptr;
  if (err) {
    RemoveTemp(temp);
    return DescribeErrno(err, target);
  }
  return Failure::None;
}

// Puts the closed temporary file in the target's place.
Failure CommitTemp(const Temp& temp, const fs::path& target) {
  if (std::rename(temp.path.c_str(), target.c_str()) == 0) return Failure::None;
  const int err = errno;
  RemoveTemp(temp);
  return DescribeErrno(err, target);
}

Failure FinishTemp(Temp& temp, const fs::path& target, int err) {
  Failure problem = CloseTemp(temp, target, err);
  return problem != Failure::None ? problem : CommitTemp(temp, target);
}

// Writes `bytes` to a new temporary file beside `target`, closed; None on success.
Failure WriteTemp(const fs::path& target, std::span<const uint8_t> bytes, Temp& temp) {
  Failure problem = OpenTemp(target, temp);
  if (problem != Failure::None) return problem;
  int err = 0;
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), temp.f) != bytes.size()) {
    err = errno ? errno : EIO;
  }
  return CloseTemp(temp, target, err);
}

// Writes `bytes` as the whole new content of `target`; None on success.
Failure WriteReplacing(const fs::path& target, std::span<const uint8_t> bytes) {
  Temp temp;
  Failure problem = WriteTemp(target, bytes, temp);
  return problem != Failure::None ? problem : CommitTemp(temp, target);
}

}  // namespace

Failure ReplaceFile(const fs::path& target, std::span<const uint8_t> bytes) {
  return WriteReplacing(target, bytes);
}

fs::path Machine::ResolveName(std::string_view name, bool forReading) const {
  if (name.empty()) return {};
  bool absolute = IsSeparator(name.front());
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // A name ending in a separator names a folder, never a file.
  if (part.empty()) return {};
  parts.push_back(part);

  fs::path p = absolute ? fs::path("/") : BaseDirectory(dir_);
  for (const std::string& each : parts) {
    p /= (each == "." || each == "..") ? each : MatchEntry(p, each);
  }

  // The start-up pictures ship with the program; the user's folder may override them.
  if (forReading && parts.size() == 1 && !absolute && IsStartupPicture(name) && !IsRegularFile(p)) {
    for (const fs::path& folder : pictureDirs_) {
      fs::path candidate = folder / MatchEntry(folder, parts.front());
      if (IsRegularFile(candidate)) return candidate;
    }
  }
  return p;
}

bool Machine::SaveMemoryImage(std::string_view name, std::span<const uint8_t> table, size_t first,
                              size_t count) {
  Failure problem = Failure::None;
  if (first > table.size() || count > table.size() - first ||
      count > memory_image_file::kMaxPayload) {
    problem = Failure::IllegalFunctionCall;
  }
  fs::path target;
  if (problem == Failure::None) {
    target = ResolveName(name, false);
    problem = NameProblem(name, target);
  }
  if (problem == Failure::None) {
    problem = WriteReplacing(target, memory_image_file::Encode(table.subspan(first, count)));
  }
  Spend(cost::kFileOp);
  if (problem != Failure::None) {
    Fail(problem);
    return false;
  }
  return true;
}

bool Machine::LoadMemoryImage(std::string_view name, std::span<uint8_t> table, size_t first,
                              const PayloadCheck& check) {
  Failure problem = Failure::None;
  if (first > table.size()) problem = Failure::IllegalFunctionCall;
  fs::path file;
  if (problem == Failure::None) {
    file = ResolveName(name, true);
    problem = NameProblem(name, file);
  }
  std::string bytes;
  if (problem == Failure::None) {
    // Bytes past the largest payload a header can declare are never looked at.
    problem = ReadBytes(file,
                        memory_image_file::kHeaderBytes +
                            std::min(memory_image_file::kMaxPayload, table.size() - first),
                        bytes);
  }
  if (problem == Failure::None) {
    std::span<const uint8_t> image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    memory_image_file::Parsed parsed = memory_image_file::Check(image, table.size() - first);
    if (parsed.error != memory_image_file::ParseError::None) {
      problem = memory_image_file::Describe(parsed.error);
    } else if (check && !check(image.subspan(memory_image_file::kHeaderBytes, parsed.length))) {
      problem = Failure::InputPastEndOfFile;
    } else {
      std::copy_n(image.begin() + memory_image_file::kHeaderBytes, parsed.length,
                  table.begin() + static_cast<std::ptrdiff_t>(first));
    }
  }
  Spend(cost::kFileOp);
  if (problem != Failure::None) {
    Fail(problem);
    return false;
  }
  return true;
}

int Machine::SaveMemoryImages(std::span<const MemoryImageToSave> images) {
  std::vector<fs::path> targets;
  std::vector<Temp> written;
  Failure problem = Failure::None;
  size_t at = 0;  // the file being written, then the one being put in place
  for (; at < images.size(); ++at) {
    const MemoryImageToSave& image = images[at];
    if (image.bytes.size() > memory_image_file::kMaxPayload) {
      problem = Failure::IllegalFunctionCall;
      break;
    }
    fs::path target = ResolveName(image.name, false);
    problem = NameProblem(image.name, target);
    Temp temp;
    if (problem == Failure::None) {
      problem = WriteTemp(target, memory_image_file::Encode(image.bytes), temp);
    }
    if (problem != Failure::None) break;
    targets.push_back(std::move(target));
    written.push_back(temp);
  }
  // Only when every file is written are the old ones replaced.
  size_t committed = 0;
  if (problem == Failure::None) {
    for (at = 0; at < written.size(); ++at, ++committed) {
      problem = CommitTemp(written[at], targets[at]);
      if (problem != Failure::None) break;
    }
  }
  // Whatever was written and not put in place goes.
  for (size_t k = committed; k < written.size(); ++k) RemoveTemp(written[k]);
  Spend(cost::kFileOp * static_cast<int64_t>(images.size()));
  if (problem != Failure::None) {
    Fail(problem);
    return static_cast<int>(at);
  }
  return -1;
}

int Machine::CreateTextFile(std::string_view name) {
  fs::path target = ResolveName(name, false);
  Failure problem = NameProblem(name, target);
  Temp temp;
  if (problem == Failure::None) problem = OpenTemp(target, temp);
  Spend(cost::kFileOp);
  if (problem != Failure::None) {
    Fail(problem);
    return 0;
  }
  int handle = nextHandle_++;
  OutFile& out = outFiles_[handle];
  out.target = target;
  out.temp = temp.path;
  out.f = temp.f;
  return handle;
}

int Machine::OpenTextFile(std::string_view name) {
  fs::path file = ResolveName(name, true);
  Failure problem = NameProblem(name, file);
  std::string data;
  if (problem == Failure::None) problem = ReadBytes(file, kTextFileLimit, data);
  Spend(cost::kFileOp);
  if (problem != Failure::None) {
    Fail(problem);
    return 0;
  }
  int handle = nextHandle_++;
  inFiles_[handle].data = std::move(data);
  return handle;
}

void Machine::WriteText(int handle, std::string_view bytes, bool lineEnd) {
  auto it = outFiles_.find(handle);
  if (it == outFiles_.end()) {
    Spend(cost::kFileOp);
    Fail(inFiles_.count(handle) ? Failure::BadFileMode : Failure::BadFileNumber);
    return;
  }
  // A failed write is remembered and reported once, when the file is closed.
  OutFile& out = it->second;
  if (!out.failed) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.f) != bytes.size()) {
      out.failed = true;
    }
    if (lineEnd && std::fwrite("\r\n", 1, 2, out.f) != 2) out.failed = true;
  }
  Spend(cost::kFileOp);
}

// Lines end as formats/text_lines.h says; the end of the file ends the last
// line, and any other byte, a 26 included, is part of the line as it is.
std::string Machine::ReadTextLine(int handle) {
  auto it = inFiles_.find(handle);
  Failure problem = Failure::None;
  if (it == inFiles_.end()) {
    problem = outFiles_.count(handle) ? Failure::BadFileMode : Failure::BadFileNumber;
  } else if (it->second.pos >= it->second.data.size()) {
    problem = Failure::InputPastEndOfFile;
  }
  if (problem != Failure::None) {
    Spend(cost::kFileOp);
    Fail(problem);
    return "";
  }
  InFile& in = it->second;
  const formats::text_lines::Line line = formats::text_lines::Next(in.data, in.pos);
  in.pos = line.next;
  Spend(cost::kFileOp);
  return std::string(line.text);
}

bool Machine::AtEndOfFile(int handle) const {
  auto it = inFiles_.find(handle);
  // Anything but an open input file has nothing more to read, so read loops end.
  if (it == inFiles_.end()) return true;
  return it->second.pos >= it->second.data.size();
}

void Machine::CloseFile(int handle) {
  Failure problem = Failure::None;
  if (auto in = inFiles_.find(handle); in != inFiles_.end()) {
    inFiles_.erase(in);
  } else if (auto out = outFiles_.find(handle); out != outFiles_.end()) {
    OutFile file = out->second;
    outFiles_.erase(out);
    Temp temp{file.temp, file.f};
    // The byte count of a failed write says nothing more; a full disk is its
    // usual cause.
    problem = FinishTemp(temp, file.target, file.failed ? ENOSPC : 0);
  } else {
    problem = Failure::BadFileNumber;
  }
  Spend(cost::kFileOp);
  if (problem != Failure::None) Fail(problem);
}

void Machine::ListFiles(std::string_view pattern) {
  // A folder part ("ART\*.ZUV") lists that folder; the rest is the pattern.
  size_t cut = pattern.find_last_of("\\/");
  std::string_view leaf = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  fs::path folder;
  if (cut == std::string_view::npos) {
    folder = BaseDirectory(dir_);
  } else {
    std::string_view folderPart = pattern.substr(0, cut + 1);
    size_t last = folderPart.find_last_not_of("\\/");
    folder = last == std::string_view::npos ? fs::path("/")
                                            : ResolveName(folderPart.substr(0, last + 1), true);
  }
  std::string wanted = leaf.empty() ? std::string("*") : std::string(leaf);

  std::vector<std::string> names;
  std::error_code ec;
  bool folderOk = IsDirectory(folder);
  for (fs::directory_iterator it(folder, ec), end; folderOk && !ec && it != end; it.increment(ec)) {
    std::error_code statEc;
    if (!it->is_regular_file(statEc)) continue;
    // Our own half-written files are no part of the folder yet.
    bool ours = std::any_of(outFiles_.begin(), outFiles_.end(), [&](const auto& open) {
      return open.second.temp.filename() == it->path().filename();
    });
    if (ours) continue;
    // Listed as the program writes names: in code page 437.
    std::string entry = Cp437FromUtf8(it->path().filename().string());
    if (PatternMatches(wanted, entry)) names.push_back(entry);
  }
  if (!folderOk || names.empty()) {
    Spend(cost::kFileOp);
    Fail(folderOk ? Failure::FileNotFound : Failure::PathNotFound);
    return;
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string ua = a, ub = b;
    std::transform(ua.begin(), ua.end(), ua.begin(), Upper);
    std::transform(ub.begin(), ub.end(), ub.begin(), Upper);
    return ua != ub ? ua < ub : a < b;
  });

  // Names go in columns of 13 characters, as many as a line holds; a longer name
  // takes as many columns as it needs.
  if (TextCursorPos().second != 1) Print("", true);
  int perLine = std::max(1, cols() / kListColumnWidth);
  int used = 0;
  for (const std::string& entry : names) {
    int width = static_cast<int>(entry.size());
    int slots = std::max(1, (width + kListColumnWidth) / kListColumnWidth);
    if (used > 0 && used + slots > perLine) {
      Print("", true);
      used = 0;
    }
    used += slots;
    bool lineFull = used >= perLine;
    std::string text = entry;
    if (!lineFull) text.resize(static_cast<size_t>(slots * kListColumnWidth), ' ');
    Print(text, lineFull);
    if (lineFull) used = 0;
  }
  if (used > 0) Print("", true);
  Spend(cost::kFileOp);
}

// A text file still open when the program ends leaves no temporary file behind.
Machine::~Machine() {
  for (auto& [handle, out] : outFiles_) {
    if (out.f) std::fclose(out.f);
    std::error_code ec;
    std::filesystem::remove(out.temp, ec);
  }
}

}  // namespace platform

// The words of a command line, read one option or word at a time against the
// options a program takes. What a word means, and what is said about a wrong
// one, is the program's: the reader only tells the kinds apart.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

struct Syntax {
  std::vector<std::string_view> valued{};  // options followed by a value
  std::vector<std::string_view> flags{};   // options that stand alone
  // "--name=value" gives a valued option starting with "--" its value.
  bool inlineValues = false;
  // "--" makes every word after it a plain word.
  bool endOfOptions = false;
  // "-" (standard input) and the empty word are plain words, not options.
  bool dashIsWord = false;
};

struct CommandLineItem {
  enum class Kind {
    Option,   // a valued option: `name` and its `value`, nothing when none followed
    Flag,     // an option that stands alone: `name`
    Word,     // a plain word: `value`
    Unknown,  // a word that looks like an option but is none of the syntax's: `value`
  };
  Kind kind = Kind::Word;
  std::string name;
  std::optional<std::string> value;
  // The words it was read from: [first, end).
  size_t first = 0;
  size_t end = 0;
};

class CommandLine {
 public:
  CommandLine(const std::vector<std::string>& words, Syntax syntax)
      : words_(words), syntax_(std::move(syntax)) {}

  // The next item; nothing once the words are used up.
  std::optional<CommandLineItem> Next();

 private:
  bool IsWord(const std::string& word) const;

  const std::vector<std::string>& words_;
  Syntax syntax_;
  size_t at_ = 0;
  bool optionsEnded_ = false;
};

}  // namespace frontend

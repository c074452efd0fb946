// The words of one batch command: its input file and its options, checked
// against what the command takes, with one clear line for anything else.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace frontend::batch {

// A batch command that could not do its work: one line for standard error.
struct BatchError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A command line that cannot be run as written (exit status 2).
struct UsageError : BatchError {
  using BatchError::BatchError;
};

class Arguments {
 public:
  // `valued` are the options followed by a value ("-o FILE", "--top=4"),
  // `flags` those that stand alone. Repeated options keep every value.
  Arguments(const std::vector<std::string>& words, std::initializer_list<std::string_view> valued,
            std::initializer_list<std::string_view> flags);

  // The one file the command works on.
  const std::string& input() const { return input_; }

  bool Has(std::string_view option) const { return values_.count(std::string(option)) != 0; }
  // The option's value; refuses an option given twice.
  std::optional<std::string> Value(std::string_view option) const;
  // Every value of a repeatable option, in order.
  std::vector<std::string> Values(std::string_view option) const;
  // A whole number from low to high, or `fallback` without the option.
  int Number(std::string_view option, int low, int high, int fallback) const;
  // One of `choices`, or the first of them without the option.
  std::string Choice(std::string_view option,
                     std::initializer_list<std::string_view> choices) const;
  // Refuses using two options that exclude each other.
  void Exclusive(std::string_view a, std::string_view b) const;

 private:
  std::string input_;
  std::map<std::string, std::vector<std::string>> values_;
};

// A whole number from low to high written in decimal digits; `what` names it in
// the message.
int ParseNumber(std::string_view text, int low, int high, std::string_view what);

// Splits at every `separator`.
std::vector<std::string> Split(std::string_view text, char separator);

}  // namespace frontend::batch

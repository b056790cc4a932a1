// A stream the command writes to, and what became of its writes.
#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace numerast {

class OutputFile {
 public:
  // Where the stream goes: a reader may be waiting on a terminal or a pipe,
  // not on a file.
  enum class Kind { Terminal, Pipe, File };

  explicit OutputFile(std::FILE* stream);

  std::FILE* Stream() const { return stream_; }
  Kind GetKind() const { return kind_; }
  bool Interactive() const { return kind_ != Kind::File; }

  // Each is false once a write has failed; the first failure is kept.
  bool Write(std::string_view text);
  bool WriteLine(std::string_view line);
  bool Flush();

  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }  // errno of the first failure, 0 for none
  // The reader went away (EPIPE): the usual quiet end of a pipe.
  bool ReaderGone() const;

 private:
  bool Check(bool ok);

  std::FILE* stream_;
  Kind kind_;
  int error_ = 0;
};

// Whether the two streams are one terminal.
bool SameTerminal(std::FILE* a, std::FILE* b);

// Writes one line (without its newline) on err at once: the command's
// messages. Allocates nothing, so that it can say that memory ran out.
void Report(std::FILE* err, std::string_view line);

// Reports a failure that ended the command (out of memory, a thread that
// could not start) as "numerast-solve: ..." (FailureText).
void ReportFailure(std::FILE* err, const std::exception_ptr& failure);

// The line that reports a failed write of what (e.g. "the results"), without
// its newline.
std::string WriteFailure(std::string_view what, int error);

}  // namespace numerast

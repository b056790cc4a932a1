/*
 * Wraps a C stream so that a caller can go on writing and ask afterwards what went wrong. KindOf
 * classifies the stream once, at construction. Write, WriteLine and Flush pass their outcome to
 * Check, which keeps the first error in error_, and from then on they return false without
 * touching the stream. Report and ReportFailure bypass this state and write straight to the stream
 * given.
 */
#include "cli/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "search/worker_pool.h"

namespace numerast {

namespace {

OutputFile::Kind KindOf(std::FILE* stream) {
  struct stat status {};
  const int fd = fileno(stream);
  // A stream without a usable descriptor counts as a file, so Interactive() is false for it.
  if (fd < 0 || fstat(fd, &status) != 0) return OutputFile::Kind::File;
  if (isatty(fd) == 1) return OutputFile::Kind::Terminal;
  if (S_ISFIFO(status.st_mode)) return OutputFile::Kind::Pipe;
#ifdef S_ISSOCK  // Windows has no sockets among its file kinds
  if (S_ISSOCK(status.st_mode)) return OutputFile::Kind::Pipe;
#endif
  return OutputFile::Kind::File;
}

}  // namespace

OutputFile::OutputFile(std::FILE* stream) : stream_(stream), kind_(KindOf(stream)) {}

bool OutputFile::Check(bool ok) {
  // A failed call may leave errno at 0; EIO then stands in, since error_ == 0 means no failure.
  if (!ok && error_ == 0) error_ = errno != 0 ? errno : EIO;
  return error_ == 0;
}

bool OutputFile::Write(std::string_view text) {
  if (Failed()) return false;
  // Cleared so that Check cannot record an errno left by an earlier, unrelated call.
  errno = 0;
  return Check(text.empty() || std::fwrite(text.data(), 1, text.size(), stream_) == text.size());
}

bool OutputFile::WriteLine(std::string_view line) {
  if (!Write(line)) return false;
  errno = 0;
  return Check(std::fputc('\n', stream_) != EOF);
}

bool OutputFile::Flush() {
  if (Failed()) return false;
  errno = 0;
  return Check(std::fflush(stream_) == 0);
}

bool OutputFile::ReaderGone() const { return error_ == EPIPE; }

bool SameTerminal(std::FILE* a, std::FILE* b) {
  struct stat first {};
  struct stat second {};
  const int fa = fileno(a);
  const int fb = fileno(b);
  if (fa < 0 || fb < 0 || isatty(fa) != 1 || isatty(fb) != 1) return false;
  if (fstat(fa, &first) != 0 || fstat(fb, &second) != 0) return false;
  // st_rdev identifies the terminal device itself; st_dev would only name the file system holding
  // its node.
  return first.st_rdev == second.st_rdev;
}

void Report(std::FILE* err, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), err);
  std::fputc('\n', err);
  std::fflush(err);
}

void ReportFailure(std::FILE* err, const std::exception_ptr& failure) {
  const std::string why = FailureText(failure);  // short: no allocation
  std::fputs("numerast-solve: ", err);
  Report(err, why);
}

std::string WriteFailure(std::string_view what, int error) {
  return "numerast-solve: cannot write " + std::string(what) + ": " + std::strerror(error);
}

}  // namespace numerast

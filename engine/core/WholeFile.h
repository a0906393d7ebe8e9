#pragma once
// Reading and replacing the small files a player keeps or drops in (settings, best times,
// levels, sounds), so that nothing in a file's place can hang or hurt a run:
//
//   std::string text, why;
//   switch (engine::files::readWhole(path, 64 << 10, text, why)) {
//     case ReadResult::Missing:  ...defaults, no warning...
//     case ReadResult::TooLarge: ...one warning naming the cap...
//     case ReadResult::Refused:  ...one warning: path + " " + why...
//     case ReadResult::Read:     ...parse text...
//   }
//
// A folder, FIFO, socket or device where a file should be is refused at once (a FIFO is never
// waited on), and a file past its cap is refused before it is read whole.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::files {

// An open file descriptor, closed when it goes (or by close(), which says whether the close
// worked: a full disk can show only there).
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool close();

 private:
  int fd_;
};

// Opens `path` for reading when it is a regular file (a link to one is followed: players keep
// their files where they like). Never blocks. Returns the descriptor (close-on-exec), or -1
// with `why` set to what the path is ("is a folder, not a file", "is a FIFO, not a regular
// file", "cannot be opened (Permission denied)"); `missing` (if given) tells that nothing at
// all is there.
int openRegular(const std::filesystem::path& path, std::string& why, bool* missing = nullptr);

enum class ReadResult { Read, Missing, TooLarge, Refused };
// The whole of a regular file of at most `maxBytes` [Units: bytes] into `bytes`; a larger one
// is TooLarge, read no further than the cap. Refused sets `why` as openRegular does, or to
// "cannot be read (...)" (the file's name is the caller's to add).
ReadResult readWhole(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes,
                     std::string& why);

// Replaces `path` whole with `bytes`: a temporary file of this call's own in the same folder,
// created exclusively under a name no other writer uses and never through a link, written in
// full and synced, then renamed over `path`. A reader sees the old file or the new one; of two
// writers at once, the last rename wins with a whole file. False with `why` set (the temporary
// file removed) when any step fails.
bool replaceWhole(const std::filesystem::path& path, std::string_view bytes, std::string& why);

}  // namespace engine::files

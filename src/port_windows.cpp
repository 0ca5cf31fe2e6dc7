#include "port_windows.h"

#include "port.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace damagecalc {

namespace {

constexpr int input_descriptor = 0;
constexpr int output_descriptor = 1;
constexpr int error_descriptor = 2;
constexpr char ctrl_z = '\x1A';

// Writes all of `text` to `descriptor`, however many calls it takes: 0, or
// the errno of the failure. A write that takes nothing and tells no error
// would be tried again for ever: it counts as a full device. A descriptor in
// text mode writes each line feed as CR LF.
int write_all(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const auto size = static_cast<unsigned>(std::min<std::size_t>(text.size(), INT_MAX));
    const int written = ::_write(descriptor, text.data(), size);
    if (written < 0) {
      return errno;
    }
    if (written == 0) {
      return ENOSPC;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

HANDLE handle_of(int descriptor) {
  // The C runtime gives the handle as an integer.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
}

// The file `descriptor` is open on, as Windows 8 and later identify it
// (128-bit numbers, as ReFS needs); all zero for a console, a pipe or a
// socket, and when Windows cannot tell.
FileIdentity identify(int descriptor) {
  const HANDLE handle = handle_of(descriptor);
  FILE_ID_INFO id{};
  if (::GetFileType(handle) != FILE_TYPE_DISK ||  // FILE_TYPE_UNKNOWN for no handle
      ::GetFileInformationByHandleEx(handle, FileIdInfo, &id, static_cast<DWORD>(sizeof id)) == 0) {
    return FileIdentity{};
  }
  FileIdentity identity{id.VolumeSerialNumber, {}};
  std::memcpy(identity.number.data(), id.FileId.Identifier, identity.number.size());
  return identity;
}

// Standard input is read in binary mode, so that each byte read is a byte
// of the file and the input can be left exactly where it was consumed; the
// meanings of text mode are kept here: a Ctrl-Z ends the input, and CR LF
// is read as a line end by the reader of answers, for which a CR is a blank.
// Standard output and error stay in text mode and write CR LF.
class WindowsPort final : public Port {
 public:
  WindowsPort() noexcept {
    ::_setmode(input_descriptor, _O_BINARY);
  }

  ReadResult read(char* buffer, std::size_t room) override {
    if (at_ctrl_z_) {  // the reader has come to the Ctrl-Z: it is consumed
      ctrl_z_taken_ = true;
      return {0, 0};
    }
    const auto size = static_cast<unsigned>(std::min<std::size_t>(room, INT_MAX));
    const int got = ::_read(input_descriptor, buffer, size);
    if (got < 0) {
      return {0, errno};
    }
    const auto given = static_cast<std::size_t>(got);
    const void* const found = std::memchr(buffer, ctrl_z, given);
    if (found == nullptr) {
      return {given, 0};
    }
    const auto before = static_cast<std::size_t>(static_cast<const char*>(found) - buffer);
    at_ctrl_z_ = true;
    read_past_ = given - before;  // the Ctrl-Z and what follows it
    ctrl_z_taken_ = before == 0;  // the reader is at it now
    return {before, 0};
  }

  int write(std::string_view text) override {
    return write_all(output_descriptor, text);
  }

  void unread(std::uint64_t count) override {
    const std::uint64_t back = count + read_past_ - (ctrl_z_taken_ ? 1 : 0);
    // A console or a pipe cannot be repositioned.
    if (back > 0 && ::GetFileType(handle_of(input_descriptor)) == FILE_TYPE_DISK) {
      ::_lseeki64(input_descriptor, -static_cast<__int64>(back), SEEK_CUR);
    }
  }

  bool input_is_output() override {
    return same_file(identify(input_descriptor), identify(output_descriptor));
  }

  void write_error(std::string_view line) override {
    write_all(error_descriptor, line);
  }

 private:
  bool at_ctrl_z_ = false;     // a Ctrl-Z was read: the input ends there
  bool ctrl_z_taken_ = false;  // and the reader came to it
  std::size_t read_past_ = 0;  // bytes read from the Ctrl-Z on, not returned
};

WindowsPort standard;

}  // namespace

bool same_file(const FileIdentity& input, const FileIdentity& output) {
  return input.volume == output.volume && input.number == output.number &&
         input.number != decltype(input.number){};
}

Port& standard_port() noexcept {
  return standard;
}

}  // namespace damagecalc

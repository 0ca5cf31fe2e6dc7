#include "port.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// The page that runs the program gives its module two functions:
// damagecalcRead(), the next text the player sent, or a promise of it: whole
// lines with their line feeds, or last of all the text typed before the end
// of input, without one; null at the end of input. And damagecalcWrite(text),
// which shows what the program writes.

// The bodies below are JavaScript, which clang-format would take for C++.
// clang-format off

// Copies at most `room` bytes of what the player sent into `buffer`, in
// UTF-8, first waiting for the page's next text when none is left: the count
// copied, 0 at the end of input. What does not fit is kept for the next read.
EM_ASYNC_JS(std::size_t, read_from_page, (char* buffer, std::size_t room), {
  while (!Module.damagecalcPending || Module.damagecalcPending.length === 0) {
    const text = await Module.damagecalcRead();
    if (text === null) {
      return 0;
    }
    Module.damagecalcPending = new TextEncoder().encode(text);
  }
  const pending = Module.damagecalcPending;
  const count = Math.min(room, pending.length);
  HEAPU8.set(pending.subarray(0, count), buffer);
  Module.damagecalcPending = pending.subarray(count);
  return count;
});

EM_JS(void, write_to_page, (const char* text, std::size_t size), {
  Module.damagecalcWrite(UTF8ToString(text, size));
});

// The page's reads and writes never fail, so nothing calls this; should that
// change, the failure goes to the browser's console.
EM_JS(void, write_error_to_console, (const char* text, std::size_t size), {
  console.error(UTF8ToString(text, size));
});

// clang-format on

namespace damagecalc {

namespace {

class WebPort final : public Port {
 public:
  ReadResult read(char* buffer, std::size_t room) override {
    return {read_from_page(buffer, room), 0};
  }

  int write(std::string_view text) override {
    write_to_page(text.data(), text.size());
    return 0;
  }

  // What the page sent is gone from it, as from a pipe.
  void unread(std::uint64_t /*count*/) override {}

  // The page is no file.
  bool input_is_output() override {
    return false;
  }

  void write_error(std::string_view line) override {
    write_error_to_console(line.data(), line.size());
  }
};

WebPort standard;

}  // namespace

Port& standard_port() noexcept {
  return standard;
}

}  // namespace damagecalc

#include "console.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ios>
#include <istream>
#include <ostream>
#include <streambuf>

int Input::refill() {
  if (!stream_.good()) {
    return end;
  }
  std::streambuf& source = *stream_.rdbuf();
  std::streamsize available = source.in_avail();
  if (available <= 0) {
    // Nothing is buffered, so the read may wait for the player.
    if (stream_.tie() != nullptr) {
      stream_.tie()->flush();
    }
    if (source.sgetc() == end) {
      stream_.setstate(std::ios::eofbit);
      return end;
    }
    // A buffer without a get area has the one character sgetc() held.
    available = std::max<std::streamsize>(source.in_avail(), 1);
  }
  const std::streamsize taken = source.sgetn(
      buffer_.data(), std::min(available, static_cast<std::streamsize>(buffer_.size())));
  if (taken <= 0) {  // a buffer that has characters but gives none has failed
    stream_.setstate(std::ios::badbit);
    return end;
  }
  next_ = buffer_.data();
  end_ = next_ + taken;
  return static_cast<unsigned char>(*next_);
}

OutputBuffer::OutputBuffer(std::ostream& stream) : stream_(stream), target_(stream.rdbuf()) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  stream_.rdbuf(this);
}

OutputBuffer::~OutputBuffer() {
  drain();
  target_->pubsync();
  stream_.rdbuf(target_);
}

std::streamsize OutputBuffer::xsputn(const char* text, std::streamsize size) {
  if (size > epptr() - pptr()) {
    return write_through(text, size);
  }
  std::memcpy(pptr(), text, static_cast<std::size_t>(size));
  pbump(static_cast<int>(size));
  return size;
}

std::streamsize OutputBuffer::write_through(const char* text, std::streamsize size) {
  if (!drain()) {
    return 0;
  }
  if (size >= epptr() - pbase()) {  // too large to buffer: no copy
    return target_->sputn(text, size);
  }
  return xsputn(text, size);
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
  if (!drain()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    sputc(traits_type::to_char_type(c));
  }
  return traits_type::not_eof(c);
}

int OutputBuffer::sync() {
  return drain() && target_->pubsync() == 0 ? 0 : -1;
}

bool OutputBuffer::drain() {
  const std::streamsize size = pptr() - pbase();
  const bool written = size == 0 || target_->sputn(pbase(), size) == size;
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

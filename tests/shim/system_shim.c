/* Stands between the program and the system's read() and write(), loaded
 * with LD_PRELOAD, to bring faults that real files seldom give on demand:
 *
 *   SHIM_READ_LIMIT=N  standard input gives N bytes, the read that reaches
 *                      them short, and every read after fails with EIO, as
 *                      a disk with a bad block does;
 *   SHIM_INTERRUPT=1   every other read of standard input and write of
 *                      standard output fails with EINTR, as when a signal
 *                      comes, and a write writes at most 7 bytes;
 *   SHIM_WRITE_ZERO=1  every write of standard output writes nothing and
 *                      returns 0, as some devices and FUSE file systems do. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

static long long read_limit = -1; /* none */
static long long bytes_read;
static int interrupt;
static int write_zero;
static int calls;

static void configure(void) {
  static int done;
  if (!done) {
    const char* limit = getenv("SHIM_READ_LIMIT");
    const char* interrupting = getenv("SHIM_INTERRUPT");
    const char* zero = getenv("SHIM_WRITE_ZERO");
    read_limit = limit != NULL ? atoll(limit) : -1;
    interrupt = interrupting != NULL && interrupting[0] == '1';
    write_zero = zero != NULL && zero[0] == '1';
    done = 1;
  }
}

/* True every other call, when interrupting. */
static int interrupted(void) {
  return interrupt && calls++ % 2 == 0;
}

ssize_t read(int fd, void* buffer, size_t size) {
  static ssize_t (*real_read)(int, void*, size_t);
  if (real_read == NULL) {
    real_read = (ssize_t (*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  }
  configure();
  if (fd == 0) {
    if (interrupted()) {
      errno = EINTR;
      return -1;
    }
    if (read_limit >= 0) {
      if (bytes_read >= read_limit) {
        errno = EIO;
        return -1;
      }
      if ((long long)size > read_limit - bytes_read) {
        size = (size_t)(read_limit - bytes_read);
      }
    }
  }
  const ssize_t got = real_read(fd, buffer, size);
  if (fd == 0 && got > 0) {
    bytes_read += got;
  }
  return got;
}

ssize_t write(int fd, const void* text, size_t size) {
  static ssize_t (*real_write)(int, const void*, size_t);
  if (real_write == NULL) {
    real_write = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  }
  configure();
  if (fd == 1 && write_zero) {
    return 0;
  }
  if (fd == 1 && interrupt) {
    if (interrupted()) {
      errno = EINTR;
      return -1;
    }
    if (size > 7) {
      size = 7;
    }
  }
  return real_write(fd, text, size);
}

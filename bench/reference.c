/* A third copy of the prompts, messages, reading rules and formulas, after
 * src/ and the tests: change it with each of them. The benchmark checks
 * that it writes the same bytes as damagecalc for its inputs.
 *
 * The calculator as one would write it by hand in C, for the benchmark to
 * measure damagecalc against: the same questions, reading rules, messages,
 * formulas and report, with read() and write() through 64 KiB buffers.
 * Output is written when its buffer is full and at the end, so it is meant
 * for answers from a file, not for a player at a terminal. */

#include <stdint.h>
#include <string.h>
#include <unistd.h>

static char in[1 << 16], out[1 << 16];
static size_t in_next, in_end, out_used;
static int ended;

static void flush(void) {
  for (size_t done = 0; done < out_used;) {
    ssize_t n = write(1, out + done, out_used - done);
    if (n <= 0) _exit(1);
    done += (size_t)n;
  }
  out_used = 0;
}

static inline void put(const char *text, size_t size) {
  if (out_used + size > sizeof out) flush();
  memcpy(out + out_used, text, size);
  out_used += size;
}

static int peek(void) {
  if (in_next == in_end) {
    ssize_t n = ended ? 0 : read(0, in, sizeof in);
    if (n <= 0) { ended = 1; return -1; }
    in_next = 0;
    in_end = (size_t)n;
  }
  return (unsigned char)in[in_next];
}

static int is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

enum { NUMBER, NOT_A_NUMBER, OUT_OF_RANGE, YES, NO, QUIT, END };

/* Takes the rest of the line and tells which word it holds. */
static int read_reply(void) {
  char word[4];
  size_t length = 0, word_length = 0;
  int c;
  for (c = peek(); c >= 0 && c != '\n'; c = peek()) {
    in_next++;
    if (length < 4) word[length] = (char)(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    length++;
    if (!is_space(c)) word_length = length;
  }
  if (c == '\n') in_next++;
  if (word_length == 4 && (!memcmp(word, "quit", 4) || !memcmp(word, "exit", 4))) return QUIT;
  if ((word_length == 2 && !memcmp(word, "no", 2)) || (word_length == 1 && word[0] == 'n')) return NO;
  if ((word_length == 3 && !memcmp(word, "yes", 3)) || (word_length == 1 && word[0] == 'y')) return YES;
  return NOT_A_NUMBER;
}

static int read_answer(int32_t *value) {
  int c = peek();
  while (is_space(c)) { in_next++; c = peek(); }
  if (c < 0) return END;
  int negative = c == '-', sign = negative || c == '+';
  if (sign) { in_next++; c = peek(); }
  if (c < '0' || c > '9') { int reply = read_reply(); return sign ? NOT_A_NUMBER : reply; }
  uint64_t limit = negative ? 2147483648u : 2147483647u, magnitude = 0;
  for (; c >= '0' && c <= '9'; c = peek()) {
    in_next++;
    magnitude = magnitude * 10 + (uint64_t)(c - '0');
    if (magnitude > limit) magnitude = limit + 1;
  }
  if (magnitude > limit) { read_reply(); return OUT_OF_RANGE; }
  if (c >= 0) in_next++;
  *value = negative ? (int32_t)-(int64_t)magnitude : (int32_t)magnitude;
  return NUMBER;
}

/* Signed 32-bit arithmetic that wraps, as two's-complement hardware does. */
static int32_t add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
static int32_t mul(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }

static const char *const prompts[10] = {
    "Type your character's STR\n", "Type your character's STAM\n",
    "Type your weapon's DAM (1 number only)\n", "Type your tactics (without decimals)\n",
    "Type your anatomy (without decimals)\n", "Type your lumberjacking (without decimals)\n",
    "Type the weapon's damage increase\n", "Type the weapon's speed\n",
    "Type the weapon's swing increase\n", "Type your opponent's armor\n"};
static const char *const delays[12] = {"1", "1", "1.5", "2.5", "3.5", "4.5",
                                       "5.5", "6.5", "7.5", "8.5", "9.5", "9.5"};
static const char not_a_number[] = "Please type a whole number\n";
static const char out_of_range[] = "Please type a number from -2147483648 to 2147483647\n";

int main(void) {
  enum { STR, STAM, DAM, TACTICS, ANATOMY, LUMBERJACKING, INCREASE, SPEED, SWING, ARMOR };
  int32_t v[10] = {0};
  size_t prompt_sizes[10];
  for (int i = 0; i < 10; i++) prompt_sizes[i] = strlen(prompts[i]);
  if (peek() == 0xEF && in_end >= 3 && !memcmp(in, "\xEF\xBB\xBF", 3)) in_next = 3;
  for (;;) {
    for (int step = 0; step < 10;) {
      put(prompts[step], prompt_sizes[step]);
      int32_t value = 0;
      switch (read_answer(&value)) {
        case NUMBER: v[step++] = value; break;
        case END: case QUIT: flush(); return 0;
        case NO: if (step == 0) { flush(); return 0; } put(not_a_number, sizeof not_a_number - 1); break;
        case YES: if (step != 0) put(not_a_number, sizeof not_a_number - 1); break;
        case NOT_A_NUMBER: put(not_a_number, sizeof not_a_number - 1); break;
        case OUT_OF_RANGE: put(out_of_range, sizeof out_of_range - 1); break;
      }
    }
    int32_t bonus = add(add(add(add(v[ANATOMY] / 2 + 5, v[TACTICS] / 16 + 1), v[LUMBERJACKING] / 5),
                            mul(v[STR], 3) / 10), v[INCREASE]);
    int32_t raw = add(mul(v[DAM], bonus) / 100, v[DAM]);
    int32_t damage = add(raw, -(mul(v[ARMOR], raw) / 100));
    int32_t divisor = mul(add(v[STAM], 100), v[SPEED]);
    int32_t whole = divisor == 0 ? 11 : 20000 / divisor;
    const char *delay = delays[whole < 1 ? 1 : whole > 11 ? 11 : whole];

    char digits[12], *d = digits + sizeof digits;
    uint32_t magnitude = damage < 0 ? 0u - (uint32_t)damage : (uint32_t)damage;
    do { *--d = (char)('0' + magnitude % 10); magnitude /= 10; } while (magnitude);
    if (damage < 0) *--d = '-';
    put("Your final damage would be ", 27);
    put(d, (size_t)(digits + sizeof digits - d));
    put("\nAnd your swing delay would be ", 31);
    put(delay, strlen(delay));
    put(" secs\nAny more damages you want to see?\n", 40);
  }
}

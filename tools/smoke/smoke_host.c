/* A minimal workstation host written in C against plugin_api.h alone: loads pt_PP.so and walks one
 * call-office order through the interface (start, class queries, create a blank from a stored text,
 * read it back, read properties, expand the help's macros, the summary line, free, stop), printing
 * each answer in UTF-8. It proves a host in another language can drive the plug-in. Usage:
 * pp-smoke-host [-v] [path/to/pt_PP.so]; by default the library beside this program; -v prints one
 * line per request from the plug-in. The exit code is 1 when any step failed. */
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "pt_pp/plugin_api.h"

typedef int32_t (*tInitialize)(pt_handle, int32_t *, const char **, tHostCallback, int32_t *);
typedef int32_t (*tFinalize)(int32_t *);
typedef int32_t (*tProcessMessage)(pt_handle, uint32_t, void *, int32_t *);

/* Filled by main from the loaded library before the first Send; if the symbol is not found, main
   ends the program instead. */
static tProcessMessage processMessage;
static int verbose;
/* Counts failed steps from Send, ExpandMacros and the stop; main turns a count above 0 into exit
   code 1. */
static int failures;

/* ---- Code page 1251 ------------------------------------------------------------------------- */

/* The characters of bytes 0x80 to 0xFF; 0 marks the one unassigned byte (0x98). */
static const uint16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

/* Prints `length` code page 1251 bytes as UTF-8; the unassigned byte prints as '?'. */
static void PrintCp1251N(const char *text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    /* The cast matters where char is signed: byte 0xC0 would otherwise be negative and index
       before the table. */
    const unsigned char byte = (unsigned char)text[i];
    /* Byte 0xC0 takes entry 0x40 of the table, 0x0410, which the two-byte branch prints as 0xD0
       0x90. */
    const unsigned cp = byte < 0x80 ? byte : kCp1251High[byte - 0x80] != 0 ? kCp1251High[byte - 0x80] : '?';
    if (cp < 0x80) {
      putchar((int)cp);
    } else if (cp < 0x800) {
      putchar((int)(0xC0 | (cp >> 6)));
      putchar((int)(0x80 | (cp & 0x3F)));
    } else {
      /* Table entries have 16 bits, so three bytes are enough: 0x20AC becomes 0xE2 0x82 0xAC. */
      putchar((int)(0xE0 | (cp >> 12)));
      putchar((int)(0x80 | ((cp >> 6) & 0x3F)));
      putchar((int)(0x80 | (cp & 0x3F)));
    }
  }
}

static void PrintCp1251(const char *text) { PrintCp1251N(text, strlen(text)); }

/* UTF-8 to code page 1251 into `out` (zero-terminated, at most size - 1 bytes); a character the code
 * page lacks, or a broken sequence, becomes '?'. Returns the length. */
static size_t Utf8ToCp1251(const char *text, char *out, size_t size) {
  size_t n = 0;
  const unsigned char *p = (const unsigned char *)text;
  /* The test keeps one byte free for the closing zero, which is written whatever the loop did, so
     size must be at least 1. */
  while (*p != 0 && n + 1 < size) {
    unsigned cp = '?';
    /* The lead byte's top bits give the number of bytes that follow, 0 to 3; -1 stands for a byte
       that cannot start a character, which is consumed alone as '?'. */
    int extra = *p < 0x80 ? 0 : (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2 : (*p & 0xF8) == 0xF0 ? 3 : -1;
    if (extra >= 0) {
      cp = extra == 0 ? *p : extra == 1 ? (*p & 0x1Fu) : extra == 2 ? (*p & 0x0Fu) : (*p & 0x07u);
      for (int i = 1; i <= extra; ++i) {
        /* The closing zero is no continuation byte either, so a sequence cut short by the end of
           the text stops here and p does not pass the end. Only the good bytes are skipped, and
           the offending one is read again as the start of a new character. */
        if ((p[i] & 0xC0) != 0x80) {
          extra = i - 1;
          cp = '?';
          break;
        }
        cp = cp << 6 | (p[i] & 0x3Fu);
      }
    } else {
      extra = 0;
    }
    p += extra + 1;
    char byte = '?';
    if (cp < 0x80) {
      byte = (char)cp;
    } else {
      /* 0xD0 0x90 gives 0x10 << 6 | 0x10 = 0x410, found at i = 64 and stored as byte 0xC0. A
         character that is not in the table, four-byte ones included, keeps the '?'. */
      for (unsigned i = 0; i < 128; ++i) {
        if (kCp1251High[i] == cp) byte = (char)(0x80 + i);
      }
    }
    out[n++] = byte;
  }
  out[n] = 0;
  return n;
}

/* ---- Block fields: little-endian, packed --------------------------------------------------- */

static void Put32(unsigned char *b, size_t at, uint32_t v) {
  /* Written byte by byte, so neither the machine's byte order nor an unaligned offset matters:
     1400, which is 0x578, is stored as 78 05 00 00. */
  for (int i = 0; i < 4; ++i) b[at + (size_t)i] = (unsigned char)(v >> (8 * i));
}

static uint32_t Get32(const unsigned char *b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | b[at + (size_t)i];
  return v;
}

static uint64_t Get64(const unsigned char *b, size_t at) {
  return (uint64_t)Get32(b, at) | (uint64_t)Get32(b, at + 4) << 32;
}

static double GetDouble(const unsigned char *b, size_t at) {
  const uint64_t bits = Get64(b, at);
  double v;
  /* Copying the bits is the defined way to read them as a double; the block offset may be
     unaligned, so a pointer cast would not do. */
  memcpy(&v, &bits, sizeof v);
  return v;
}

static void PutDouble(unsigned char *b, size_t at, double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  Put32(b, at, (uint32_t)bits);
  Put32(b, at + 4, (uint32_t)(bits >> 32));
}

/* A zeroed block of `size` bytes with its size field set; the program stops when memory runs out. */
static unsigned char *NewBlock(size_t size) {
  /* calloc leaves the fields that the caller does not set at 0. The caller releases the block with
     free. */
  unsigned char *b = calloc(1, size);
  if (b == NULL) {
    fprintf(stderr, "out of memory\n");
    exit(1);
  }
  Put32(b, PT_BLOCK_SIZE_OFFSET, (uint32_t)size);
  return b;
}

/* ---- Date-time doubles: days since 30 Dec 1899, the fraction the time of day --------------- */

static long DaysFromCivil(long y, long m, long d) {
  /* Counts the year from March, so that the leap day comes last, and returns days from 1 Jan 1970.
     For 15 Jan 2024: y = 2023, era 5, yoe 23, doy 306 + 14 = 320, so 730485 + 8395 + 5 + 320 -
     719468 = 19737. */
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

static double DateTimeOf(long y, long m, long d, long hh, long mm) {
  /* 15 Jan 2024 09:00 gives 19737 + 25569 = 45306 whole days and 540 / 1440 = 0.375, so 45306.375. */
  return (double)(DaysFromCivil(y, m, d) - DaysFromCivil(1899, 12, 30)) + (double)(hh * 60 + mm) / 1440.0;
}

static void PrintDateTime(double value) {
  /* Half a second is added before cutting, since a time such as 10:37 is not exact as a binary
     fraction and could print a second short. */
  long seconds = (long)(value * 86400.0 + 0.5);
  /* The reverse of DaysFromCivil: 45306 days give z = 739205, era 5, doe 8720, yoe 23, doy 320 and
     mp 10. Months count from March as 0, so mp 10 is January and the year goes up by one:
     15.01.2024. */
  long z = seconds / 86400 + DaysFromCivil(1899, 12, 30) + 719468;
  const long secs = seconds % 86400;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp + (mp < 10 ? 3 : -9);
  const long y = yoe + era * 400 + (m <= 2);
  printf("%02ld.%02ld.%04ld %02ld:%02ld:%02ld", d, m, y, secs / 3600, secs / 60 % 60, secs % 60);
}

/* ---- The host side ---------------------------------------------------------------------------- */

enum { kHostBlank = 0x7001, kOperatorId = 12, kOrderNumber = 345, kDefaultZone = 3 };
static const char kOwnNumber[] = "4957770000";

/* Answers what a workstation knows without a switch behind it: the operator id (setting 1), the
 * order's number and times, the default zone, the own number; everything else is not answered. */
static int32_t HostCallback(int32_t paymentType, pt_handle handle, uint32_t code, void *block, int32_t *status) {
  (void)paymentType;
  unsigned char *b = block;
  /* Without a block the size counts as 0, which fails each size test below, so no case touches a
     null or too short block. */
  const uint32_t size = b != NULL ? Get32(b, PT_BLOCK_SIZE_OFFSET) : 0;
  int answered = 0;
  if (verbose) printf("  [host request 0x%05X, handle 0x%X]\n", (unsigned)code, (unsigned)handle);
  switch (code) {
    case PTH_GET_SETTING:
      /* Only setting 1 with room for exactly 4 bytes is answered; other settings end up as not
         handled. */
      if (size >= PTH_SETTING_BLOCK_SIZE && Get32(b, PTH_VALUE_OFFSET) == 1 && Get32(b, PTH_SETTING_SIZE_OFFSET) == 4) {
        Put32(b, PTH_SETTING_VALUE_OFFSET, kOperatorId);
        answered = 1;
      }
      break;
    case PTH_BLANK_ORDER_NUMBER:
    case PTH_BLANK_DEFAULT_ZONE:
    case PTH_BLANK_TAR_ERROR_CODE:
      if (size >= PTH_VALUE_BLOCK_SIZE) {
        Put32(b, PTH_VALUE_OFFSET,
              code == PTH_BLANK_ORDER_NUMBER   ? kOrderNumber
              : code == PTH_BLANK_DEFAULT_ZONE ? kDefaultZone
                                               : 0);
        answered = 1;
      }
      break;
    case PTH_BLANK_ORDER_TIME:
    case PTH_BLANK_HOST_TIME:
      if (size >= PTH_TIME_BLOCK_SIZE) {
        PutDouble(b, PTH_VALUE_OFFSET,
                  code == PTH_BLANK_ORDER_TIME ? DateTimeOf(2024, 1, 15, 9, 0) : DateTimeOf(2024, 1, 15, 11, 0));
        answered = 1;
      }
      break;
    case PTH_BLANK_OWN_NUMBER:
      if (size >= PTH_BLANK_OWN_NUMBER_BLOCK_SIZE) {
        /* sizeof includes the closing zero, so the ten digits are copied as eleven bytes and the
           receiver finds a terminated text. */
        memcpy(b + PTH_BLANK_OWN_NUMBER_OFFSET, kOwnNumber, sizeof kOwnNumber);
        answered = 1;
      }
      break;
    default:
      break;
  }
  if (status != NULL) *status = answered ? PTS_OK : PTS_NOT_HANDLED;
  return answered;
}

/* ---- Steps ------------------------------------------------------------------------------------- */

static void Heading(const char *text) { printf("\n== %s ==\n", text); }

/* Sends one message; on a false answer or a non-zero status prints an error line and counts it. */
static int Send(const char *what, pt_handle handle, uint32_t code, unsigned char *block) {
  /* Starts as -1, so that an answer that leaves the status unwritten is not taken for success. */
  int32_t status = -1;
  /* Only the low byte of the answer is looked at, here and for start and stop; bits above it do
     not count. */
  const int32_t ok = processMessage(handle, code, block, &status) & 0xFF;
  if (ok == 0 || status != PTS_OK) {
    printf("ERROR: %s (message 0x%05X): answer %d, status %d\n", what, (unsigned)code, (int)ok, (int)status);
    ++failures;
    return 0;
  }
  return 1;
}

/* A stored call-office order: key=value lines; turned into code page 1251 before it is sent. */
static const char *const kSampleOrder[] = {
    "0=131075",
    "1=345",
    "2=20240115090000",
    "3=20240115103700",
    "50=20240115110000",
    "99.-1=5",
    "99.-10=12",
    "99.-11=14",
    "14=600",
    "H.Count=2",
    "H.0=H2024011509",
    "H.1=I0005Создан оператором 12",
    "4=2",
    "5=ТВЕРЬ",
    "6=4822",
    "7=334455,334466",
    "8=СМИРНОВ",
    "9=УЛ. СОВЕТСКАЯ 12, КВ. 4",
    "12=4951234567",
    "13=ПЕТРОВА",
    "16=S1",
    "17.Count=1",
    "17.0=Просьба позвонить после 11:00",
    "23=125.50000",
    "26=3",
    "27=ЦЕНТР",
    "99.-5=643",
    "99.-6=RUB",
    "99.1=ПП ЦЕНТРАЛЬНЫЙ",
    "99.2=OP12",
    "99.3=A-15",
    "99.4=130.00000",
    "PP.UserAvance=200.00000",
};

static size_t SampleText(char *out, size_t size) {
  size_t n = 0;
  for (size_t i = 0; i < sizeof kSampleOrder / sizeof kSampleOrder[0] && n + 3 < size; ++i) {
    /* The room passed leaves 2 bytes for CR LF besides the zero: a line can add at most size - n -
       3 bytes, and with 3 more the buffer is exactly full. Lines that no longer fit are cut or
       left out. */
    n += Utf8ToCp1251(kSampleOrder[i], out + n, size - n - 2);
    /* The three bytes are CR, LF and the closing zero; n moves on by 2, so the next line
       overwrites the zero. */
    memcpy(out + n, "\r\n", 3);
    n += 2;
  }
  return n;
}

/* Prints a code page 1251 text line by line with an indent, at most maxLines lines (0: all). */
static void PrintLines(const char *text, size_t length, int maxLines) {
  int lines = 0;
  size_t start = 0;
  while (start < length && (maxLines == 0 || lines < maxLines)) {
    size_t end = start;
    while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
    printf("  ");
    PrintCp1251N(text + start, end - start);
    printf("\n");
    ++lines;
    /* CR LF, a lone CR and a lone LF each end one line, and an empty line between two breaks is
       still printed. */
    if (end < length && text[end] == '\r') ++end;
    if (end < length && text[end] == '\n') ++end;
    start = end;
  }
  if (start < length) printf("  ...\n");
}

static void ClassQueries(char *help, size_t helpSize) {
  Heading("2. Blank class: template ids, type value, macro help (module messages 4, 6, 5)");
  enum { kIdRoom = 64 };
  unsigned char *ids = NewBlock(PTM_TEMPLATE_IDS + kIdRoom);
  Put32(ids, PTM_TEMPLATE_IDS_CAPACITY, kIdRoom);
  if (Send("template ids", 0, PTM_GET_TEMPLATE_IDS, ids)) {
    /* The capacity field comes back holding the number of bytes filled, 4 per id. The loop stops
       at 64 / 4 = 16 ids whatever the count, so it stays inside the block. */
    const uint32_t count = Get32(ids, PTM_TEMPLATE_IDS_CAPACITY) / 4;
    printf("template ids:");
    for (uint32_t i = 0; i < count && i < kIdRoom / 4; ++i) printf(" %d", (int)Get32(ids, PTM_TEMPLATE_IDS + 4 * i));
    printf("\n");
  }
  free(ids);

  unsigned char *type = NewBlock(PTM_TYPE_VALUE_BLOCK_SIZE);
  if (Send("type value", 0, PTM_GET_TYPE_VALUE, type)) printf("type value: %d\n", (int)Get32(type, PTM_TYPE_VALUE));
  free(type);

  /* The text area follows the fields. */
  enum { kHelpText = PTM_HELP_BLOCK_SIZE };
  unsigned char *b = NewBlock(kHelpText + helpSize);
  Put32(b, PTM_HELP_TEMPLATE, 1400);
  /* One byte less than the room, 8191 of main's 8192, so the terminator forced after the copy
     falls outside the offered area. */
  Put32(b, PTM_HELP_CAPACITY, (uint32_t)helpSize - 1);
  Put32(b, PTM_HELP_OFFSET, kHelpText);
  /* Left empty when the request fails, which ExpandMacros then reports as a help without macros. */
  help[0] = 0;
  if (Send("macro help of template 1400", 0, PTM_GET_MACRO_HELP, b)) {
    memcpy(help, b + kHelpText, helpSize);
    help[helpSize - 1] = 0;
    printf("macro help of template 1400 (first lines):\n");
    PrintLines(help, strlen(help), 8);
  }
  free(b);
}

static pt_handle CreateBlank(void) {
  Heading("3. Create a blank from a stored order (module message 2)");
  char text[4096];
  const size_t length = SampleText(text, sizeof text);
  unsigned char *b = NewBlock(PTM_CREATE_BLOCK_SIZE + length);
  Put32(b, PTM_CREATE_HOST_HANDLE, kHostBlank);
  Put32(b, PTM_CREATE_TEXT_LENGTH, (uint32_t)length);
  Put32(b, PTM_CREATE_TEXT_OFFSET, PTM_CREATE_BLOCK_SIZE);
  memcpy(b + PTM_CREATE_BLOCK_SIZE, text, length);
  /* Stays 0 when creation fails; main then skips the steps on a blank but still stops the plug-in. */
  pt_handle blank = 0;
  if (Send("create the blank", 0, PTM_CREATE_BLANK, b)) {
    blank = Get32(b, PTM_CREATE_ANSWER);
    printf("stored text sent: %u bytes, %u lines\nnew blank handle: 0x%X\n", (unsigned)length,
           (unsigned)(sizeof kSampleOrder / sizeof kSampleOrder[0]), (unsigned)blank);
  }
  free(b);
  return blank;
}

/* Reads the blank's stored text into a fresh zero-terminated buffer (NULL on failure). */
static char *ReadStoredText(pt_handle blank, size_t *length) {
  Heading("4. Stored text read back (blank message 0x30001)");
  enum { kCapacity = 16384 };
  unsigned char *b = NewBlock(PTM_STORED_TEXT + kCapacity);
  /* The length field carries the capacity in and the text's length out. */
  Put32(b, PTM_STORED_TEXT_LENGTH, kCapacity);
  char *text = NULL;
  if (Send("read the stored text", blank, PTM_BLANK_GET_STORED_TEXT, b)) {
    *length = Get32(b, PTM_STORED_TEXT_LENGTH);
    /* One byte more than the text keeps it zero-terminated; main receives the buffer and frees it. */
    text = calloc(1, *length + 1);
    if (text != NULL) {
      memcpy(text, b + PTM_STORED_TEXT, *length);
      PrintLines(text, *length, 0);
    }
  }
  free(b);
  return text;
}

static void ReadProperties(pt_handle blank) {
  Heading("5. Properties (blank message 0x30002)");
  static const struct {
    int32_t id;
    const char *name;
    char form; /* 'd' dword, 'r' double, 't' text */
  } kProperties[] = {{PTP_STATUS, "status", 'd'},
                     {PTP_ZAK_DUR, "ordered duration, s", 'd'},
                     {PTP_DEST_NUMBER, "destination number", 't'},
                     {PTP_CALLER_NUMBER, "caller number", 't'},
                     {PTP_CURRENT_COST, "current cost", 'r'}};
  enum { kCapacity = 256 };
  for (size_t i = 0; i < sizeof kProperties / sizeof kProperties[0]; ++i) {
    /* A fresh block per property keeps an earlier answer from showing through. */
    unsigned char *b = NewBlock(PTM_PROPERTY_BLOCK_SIZE + kCapacity);
    Put32(b, PTM_PROPERTY_ID, (uint32_t)kProperties[i].id);
    Put32(b, PTM_PROPERTY_CAPACITY, kCapacity);
    Put32(b, PTM_PROPERTY_OFFSET, PTM_PROPERTY_BLOCK_SIZE);
    char what[64];
    snprintf(what, sizeof what, "property %d", (int)kProperties[i].id);
    if (Send(what, blank, PTM_BLANK_GET_PROPERTY, b)) {
      printf("%2d %-20s = ", (int)kProperties[i].id, kProperties[i].name);
      if (kProperties[i].form == 'd') {
        printf("%d", (int)Get32(b, PTM_PROPERTY_BLOCK_SIZE));
      } else if (kProperties[i].form == 'r') {
        printf("%.2f", GetDouble(b, PTM_PROPERTY_BLOCK_SIZE));
      } else {
        /* Closes a text that fills all 256 bytes, so that printing cannot run past the block. */
        b[PTM_PROPERTY_BLOCK_SIZE + kCapacity - 1] = 0;
        PrintCp1251((const char *)b + PTM_PROPERTY_BLOCK_SIZE);
      }
      printf("\n");
    }
    free(b);
  }
}

/* Prints the typed value record of a macro. */
static void PrintMacroValue(const unsigned char *record) {
  const unsigned length = record[PT_MACRO_VALUE_LENGTH] | (unsigned)record[PT_MACRO_VALUE_LENGTH + 1] << 8;
  const unsigned char *data = record + PT_MACRO_VALUE_DATA;
  switch (record[PT_MACRO_VALUE_KIND]) {
    case PT_MACRO_KIND_TEXT: /* a multi-line value shows its line breaks as " | " */
      printf("\"");
      for (unsigned i = 0; i < length; ++i) {
        /* The value "a\r\nb\r\n" prints as "a | b": CR is dropped, and a line break that ends the
           value adds no separator. */
        if (data[i] == '\r') continue;
        if (data[i] == '\n') {
          if (i + 1 < length) fputs(" | ", stdout);
        } else {
          PrintCp1251N((const char *)data + i, 1);
        }
      }
      printf("\"");
      break;
    case PT_MACRO_KIND_INTEGER:
      /* A record too short for its kind prints nothing instead of reading bytes it does not hold. */
      if (length >= 4) printf("%d", (int)Get32(data, 0));
      break;
    case PT_MACRO_KIND_MONEY:
      if (length >= 8) {
        const int64_t raw = (int64_t)Get64(data, 0);
        /* The amount is stored in ten-thousandths: 1255000 prints as 125.5000. The sign is printed
           apart because -5000 / 10000 is 0, which would lose the minus of -0.5000. */
        printf("%s%lld.%04lld (money)", raw < 0 ? "-" : "", (long long)(llabs(raw) / 10000),
               (long long)(llabs(raw) % 10000));
      }
      break;
    case PT_MACRO_KIND_DATE_TIME:
      if (length >= 8) {
        PrintDateTime(GetDouble(data, 0));
        printf(" (date-time)");
      }
      break;
    default:
      printf("(no value, kind %u)", record[PT_MACRO_VALUE_KIND]);
      break;
  }
}

static void ExpandMacros(pt_handle blank, const char *help) {
  Heading("6. Macros of the help expanded (module message 3)");
  /* The value record follows the fields: its header and 1024 bytes of data. */
  enum { kArea = PTM_MACRO_BLOCK_SIZE, kAreaSize = PT_MACRO_VALUE_DATA + 1024 };
  const char *line = help;
  int expanded = 0;
  while (*line != 0) {
    /* The help text drives the step: a line that starts with '%' names a macro up to the first
       blank, and other lines are passed over. */
    const char *end = line + strcspn(line, "\r\n");
    if (*line == '%') {
      const size_t nameLength = strcspn(line + 1, " \t\r\n");
      /* The strict limit leaves at least one zero byte after the name in the zeroed block. */
      if (nameLength > 0 && nameLength < PTM_MACRO_NAME_WIDTH) {
        unsigned char *b = NewBlock(kArea + kAreaSize);
        Put32(b, PTM_MACRO_BLANK, blank);
        memcpy(b + PTM_MACRO_NAME, line + 1, nameLength);
        Put32(b, PTM_MACRO_AREA_LENGTH, kAreaSize);
        Put32(b, PTM_MACRO_AREA_OFFSET, kArea);
        Put32(b, PTM_MACRO_NUMBER, 1400);
        /* The record's data capacity, 2 bytes. */
        b[kArea + PT_MACRO_VALUE_LENGTH] = (unsigned char)((kAreaSize - PT_MACRO_VALUE_DATA) & 0xFF);
        /* 1024 is 0x400, so the low byte is 0 and this one is 4. */
        b[kArea + PT_MACRO_VALUE_LENGTH + 1] = (unsigned char)((kAreaSize - PT_MACRO_VALUE_DATA) >> 8);
        char what[64];
        snprintf(what, sizeof what, "macro %.*s", (int)nameLength, line + 1);
        if (Send(what, 0, PTM_EXPAND_MACRO, b)) {
          printf("%-15.*s = ", (int)nameLength, line + 1);
          PrintMacroValue(b + kArea);
          printf("\n");
          ++expanded;
        }
        free(b);
      }
    }
    line = end;
    while (*line == '\r' || *line == '\n') ++line;
  }
  if (expanded == 0) {
    printf("ERROR: the macro help named no macro\n");
    ++failures;
  }
}

static void Summary(const char *text, size_t length) {
  Heading("7. Summary of the stored text (window message 0x50004)");
  /* The stored text follows the fields. */
  unsigned char *b = NewBlock(PTM_SUMMARY_BLOCK_SIZE + length);
  Put32(b, PTM_SUMMARY_TEXT_LENGTH, (uint32_t)length);
  Put32(b, PTM_SUMMARY_TEXT_OFFSET, PTM_SUMMARY_BLOCK_SIZE);
  memcpy(b + PTM_SUMMARY_BLOCK_SIZE, text, length);
  if (Send("summary", 0, PTM_WINDOW_GET_SUMMARY, b)) {
    /* The zero goes just after the largest summary, so one that uses all its room still ends. */
    b[PTM_SUMMARY + PTM_SUMMARY_MAX] = 0;
    printf("summary: ");
    PrintCp1251((const char *)b + PTM_SUMMARY);
    printf("\n");
  }
  free(b);
}

static void LibraryBesideProgram(char *path, size_t size) {
  /* readlink writes no terminator, so one byte is kept back for it. If it fails, path becomes
     empty and the bare name pt_PP.so is left to dlopen's own search. */
  ssize_t n = readlink("/proc/self/exe", path, size - 1);
  path[n > 0 ? n : 0] = 0;
  char *slash = strrchr(path, '/');
  if (slash != NULL) slash[1] = 0;
  strncat(path, "pt_PP.so", size - strlen(path) - 1);
}

int main(int argc, char **argv) {
  char path[PATH_MAX] = "";
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-v") == 0) {
      verbose = 1;
    } else {
      snprintf(path, sizeof path, "%s", argv[i]);
    }
  }
  if (path[0] == 0) LibraryBesideProgram(path, sizeof path);
  /* RTLD_NOW resolves the library's undefined symbols at once, so a library with unmet needs fails
     here and not in the middle of a step. */
  void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return 1;
  }
  /* The addresses are stored through a void ** because ISO C defines no conversion from an object
     pointer to a function pointer. */
  tInitialize initialize;
  *(void **)(&initialize) = dlsym(library, "PT_Initialize");
  tFinalize finalize;
  *(void **)(&finalize) = dlsym(library, "PT_Finalize");
  *(void **)(&processMessage) = dlsym(library, "PT_ProcessMessage");
  if (initialize == NULL || finalize == NULL || processMessage == NULL) {
    fprintf(stderr, "%s does not export the plug-in entry points\n", path);
    dlclose(library);
    return 1;
  }

  Heading("1. Start (PT_Initialize)");
  int32_t paymentType = -1;
  const char *shortName = NULL;
  int32_t status = -1;
  int32_t ok = initialize(0, &paymentType, &shortName, HostCallback, &status) & 0xFF;
  printf("payment type: %d\nshort name: ", (int)paymentType);
  PrintCp1251(shortName != NULL ? shortName : "");
  printf("\nstatus: %d\n", (int)status);
  /* A failed start ends the program without calling PT_Finalize. */
  if (ok == 0 || status != PTS_OK) {
    printf("ERROR: PT_Initialize: answer %d, status %d\n", (int)ok, (int)status);
    dlclose(library);
    return 1;
  }

  /* Filled by ClassQueries and read by ExpandMacros, which takes the macro names from it. */
  static char help[8192];
  ClassQueries(help, sizeof help);
  const pt_handle blank = CreateBlank();
  /* The blank is freed before the stop, and the stop runs whether or not there was one. */
  if (blank != 0) {
    size_t length = 0;
    char *text = ReadStoredText(blank, &length);
    ReadProperties(blank);
    ExpandMacros(blank, help);
    if (text != NULL) Summary(text, length);
    free(text);
    Heading("8. Free the blank (module message 1) and stop (PT_Finalize)");
    if (Send("free the blank", blank, PTM_FREE_OBJECT, NULL)) printf("blank 0x%X freed\n", (unsigned)blank);
  } else {
    Heading("8. Stop (PT_Finalize)");
  }
  ok = finalize(&status) & 0xFF;
  printf("PT_Finalize: answer %d, status %d\n", (int)ok, (int)status);
  if (ok == 0 || status != PTS_OK) ++failures;
  dlclose(library);
  if (failures > 0) printf("\n%d step(s) failed\n", failures);
  return failures > 0 ? 1 : 0;
}

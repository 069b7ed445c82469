/* A host in C: the plug-in header alone is enough to load and drive pt_PP.so. Exits non-zero on the
 * first answer that is not what a host is promised. */
#include <stdio.h>
#include <string.h>

#include "pt_pp/plugin_api.h"
#include "pt_pp/tar_records.h"

/* The tarification records' sizes come out of their parts as a C compiler sees them too. */
_Static_assert(PT_TAR_SERVICES_SIZE == 7660u, "request 70");
/* These checks run at compile time, so a changed record size stops the build before any library is
   loaded. */
_Static_assert(PT_TAR_COST_SIZE == 1206u, "request 72");
_Static_assert(PT_TAR_DURATION_ITEM_SIZE == 1110u && PT_TAR_DURATION_SIZE == 2300u, "request 80");
_Static_assert(PT_TAR_ACCOUNTS_SIZE == 507705u, "request 301");
_Static_assert(PT_TAR_ACCOUNT_BLOCK_SIZE == 447u && PT_TAR_ACCOUNT_OPEN_SIZE == 580u, "request 20");
_Static_assert(PT_TEXT_FIELD(PT_TAR_CODES_MAX) == 1025u, "text field");

/* Loading the library the way a host on each system does. */
#ifdef _WIN32
#include <windows.h>
typedef HMODULE tLibrary;
static tLibrary OpenLibrary(const char *path) {
  /* The plug-in's own folder is searched for the DLLs it needs; the loader wants backslashes then. */
  char native[MAX_PATH];
  /* A longer path is cut to MAX_PATH - 1 characters but still ends with a zero, which the loop
     below relies on. */
  snprintf(native, sizeof native, "%s", path);
  for (char *c = native; *c != '\0'; ++c)
    if (*c == '/') *c = '\\';
  return LoadLibraryExA(native, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
}
static void *FindEntry(tLibrary library, const char *name) {
  FARPROC entry = GetProcAddress(library, name);
  void *address;
  /* Standard C defines no conversion from a function pointer to void *, so the bytes are copied;
     both must have the same size. */
  memcpy(&address, &entry, sizeof address);
  return address;
}
static void CloseLibrary(tLibrary library) { FreeLibrary(library); }
static const char *LoadError(void) { return "LoadLibraryEx failed"; }
#else
#include <dlfcn.h>
typedef void *tLibrary;
/* RTLD_NOW resolves every function reference during loading, so a missing one fails here and not
   in the middle of a check. */
static tLibrary OpenLibrary(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void *FindEntry(tLibrary library, const char *name) { return dlsym(library, name); }
static void CloseLibrary(tLibrary library) { dlclose(library); }
/* dlerror gives the latest failure and clears it, so it must be read once, directly after the
   failed call. */
static const char *LoadError(void) { return dlerror(); }
#endif

/* The entry points are found by name as untyped addresses, so the compiler cannot check these
   signatures; they must match the plug-in's, calling convention included. */
typedef int32_t(PT_STDCALL *tInitialize)(pt_handle, int32_t *, const char **, tHostCallback, int32_t *);
typedef int32_t(PT_STDCALL *tFinalize)(int32_t *);
typedef int32_t(PT_STDCALL *tProcessMessage)(pt_handle, uint32_t, void *, int32_t *);

/* A host that ignores every request: it answers 0 and leaves the status alone, so the checks below
   must hold without its help. */
static int32_t PT_STDCALL Host(int32_t paymentType, pt_handle handle, uint32_t code, void *block, int32_t *status) {
  (void)paymentType, (void)handle, (void)code, (void)block, (void)status;
  return 0;
}

static int failures = 0;
/* Counts a failure and goes on, so one run reports several. The condition is evaluated once, which
   matters because many conditions make the plug-in call themselves. */
#define EXPECT(condition)                                                      \
  do {                                                                         \
    if (!(condition)) {                                                        \
      fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                              \
    }                                                                          \
  } while (0)

int main(void) {
  tLibrary library = OpenLibrary(PP_PLUGIN_PATH);
  if (library == NULL) {
    fprintf(stderr, "%s: %s\n", PP_PLUGIN_PATH, LoadError());
    return 1;
  }
  tInitialize initialize;
  *(void **)(&initialize) = FindEntry(library, "PT_Initialize");
  tFinalize finalize;
  *(void **)(&finalize) = FindEntry(library, "PT_Finalize");
  tProcessMessage processMessage;
  *(void **)(&processMessage) = FindEntry(library, "PT_ProcessMessage");
  EXPECT(initialize != NULL && finalize != NULL && processMessage != NULL);
  /* The calls below go through these pointers, so a missing entry point ends the test here. */
  if (failures != 0) return 1;

  /* The outputs start with values other than the expected ones; a status the plug-in never writes
     would stay -1. */
  int32_t paymentType = 0, status = -1;
  const char *shortName = NULL;
  /* Only the low byte of an answer is compared, so the upper bits of the 32-bit result may hold
     anything. */
  EXPECT((initialize(1, &paymentType, &shortName, Host, &status) & 0xFF) == 1);
  EXPECT(status == PTS_OK);
  EXPECT(paymentType == 4);
  /* The expected name is given as byte values, which keeps the comparison independent of this
     source file's encoding. */
  EXPECT(shortName != NULL && strcmp(shortName, "\xCF\xCF") == 0);

  unsigned char block[16];
  uint32_t size = 9;
  /* The 0xAB fill shows what the plug-in writes: the zero result byte checked below cannot be left
     over from the setup. */
  memset(block, 0xAB, sizeof block);
  /* Fields are copied with memcpy because the blocks are byte arrays and a field may lie at an
     unaligned position, such as 21 below. */
  memcpy(block, &size, 4);
  status = -1;
  EXPECT((processMessage(0, 0x40001u, block, &status) & 0xFF) == 0);
  int32_t blockStatus;
  memcpy(&blockStatus, block + PT_BLOCK_STATUS_OFFSET, 4);
  EXPECT(status == PTS_NOT_HANDLED && blockStatus == PTS_NOT_HANDLED && block[PT_BLOCK_RESULT_OFFSET] == 0);

  unsigned char small[9];
  /* The block declares 5 bytes although 9 exist. Byte 4, the last one declared, and byte 8, beyond
     the declared size, must both keep the fill: a block refused as too small is not written to. */
  size = 5;
  memset(small, 0xAB, sizeof small);
  memcpy(small, &size, 4);
  status = -1;
  EXPECT((processMessage(0, 0x40001u, small, &status) & 0xFF) == 0);
  EXPECT(status == PTS_BLOCK_TOO_SMALL);
  EXPECT(small[4] == 0xAB && small[8] == 0xAB);

  /* A blank's life: create it, write and read a property, read its stored text length, free it. */
  unsigned char create[37];
  memset(create, 0, sizeof create);
  size = sizeof create;
  memcpy(create, &size, 4);
  uint32_t hostBlank = 0x7001;
  memcpy(create + PTM_CREATE_HOST_HANDLE, &hostBlank, 4);
  status = -1;
  EXPECT((processMessage(0, PTM_CREATE_BLANK, create, &status) & 0xFF) == 1 && status == PTS_OK);
  pt_handle blank;
  /* The plug-in answers with its own handle, which the later calls pass as their first argument;
     creation itself passes 0. */
  memcpy(&blank, create + PTM_CREATE_ANSWER, 4);
  EXPECT(blank != 0);

  unsigned char property[25];
  memset(property, 0, sizeof property);
  size = sizeof property;
  memcpy(property, &size, 4);
  int32_t field = PTP_HOST_TAG_B;
  memcpy(property + PTM_PROPERTY_ID, &field, 4);
  /* The value's position counts from the start of the block: 21 bytes in front plus a 4-byte value
     fill the 25 bytes exactly. */
  field = 21;
  memcpy(property + PTM_PROPERTY_OFFSET, &field, 4);
  field = 77;
  memcpy(property + 21, &field, 4);
  EXPECT((processMessage(blank, PTM_BLANK_SET_PROPERTY, property, &status) & 0xFF) == 1 && status == PTS_OK);
  /* Wiping the value first means that the 77 read back must come from the blank and not from this
     buffer. */
  memset(property + 21, 0, 4);
  field = 4;
  memcpy(property + PTM_PROPERTY_CAPACITY, &field, 4);
  EXPECT((processMessage(blank, PTM_BLANK_GET_PROPERTY, property, &status) & 0xFF) == 1 && status == PTS_OK);
  memcpy(&field, property + 21, 4);
  EXPECT(field == 77);

  unsigned char stored[1024];
  memset(stored, 0, sizeof stored);
  size = sizeof stored;
  memcpy(stored, &size, 4);
  /* The length field works both ways: it goes in as the room after the header and comes back as
     the text's length, which is checked against that same room. */
  field = (int32_t)(sizeof stored - PTM_STORED_TEXT);
  memcpy(stored + PTM_STORED_TEXT_LENGTH, &field, 4);
  EXPECT((processMessage(blank, PTM_BLANK_GET_STORED_TEXT, stored, &status) & 0xFF) == 1 && status == PTS_OK);
  memcpy(&field, stored + PTM_STORED_TEXT_LENGTH, 4);
  EXPECT(field > 0 && field <= (int32_t)(sizeof stored - PTM_STORED_TEXT));
  EXPECT(memcmp(stored + PTM_STORED_TEXT, "0=", 2) == 0);

  EXPECT((processMessage(blank, PTM_FREE_OBJECT, NULL, &status) & 0xFF) == 1 && status == PTS_OK);
  /* The freed handle is used once more on purpose: the plug-in must answer that there is no such
     object. */
  EXPECT((processMessage(blank, PTM_BLANK_TICK, NULL, &status) & 0xFF) == 0 && status == PTS_NO_OBJECT);

  /* Finalising comes before closing, since the function pointers lead into the library and are
     invalid once it is unloaded. */
  EXPECT((finalize(&status) & 0xFF) == 1 && status == PTS_OK);
  CloseLibrary(library);
  if (failures == 0) printf("C host: all checks passed\n");
  return failures == 0 ? 0 : 1;
}

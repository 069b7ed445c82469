/*
 * pt_PP plug-in interface: payment type 4 ("ПП", cash orders of a public call office).
 *
 * The workstation host loads pt_PP.so, calls PT_Initialize once, drives the plug-in with
 * PT_ProcessMessage and ends with PT_Finalize. Every call is made on the host's user-interface thread;
 * the plug-in never calls back from any other thread.
 *
 * Every exchange in both directions carries one parameter block: a flat byte buffer owned by the side
 * that builds it. The block starts with a 9-byte header (size, status, result); all multi-byte numbers
 * are little-endian and packed with no alignment, so a host reads the fields with byte offsets, never
 * with a C struct. Blocks hold offsets, never pointers.
 *
 * Texts are single-byte code page 1251. Booleans travel as a 32-bit integer whose low byte is 0 or 1.
 * Status pointers may always be null.
 *
 * This header is C; it compiles as C and as C++.
 */
#ifndef PT_PP_PLUGIN_API_H
#define PT_PP_PLUGIN_API_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define PT_STDCALL __stdcall
#else
#define PT_STDCALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Checks a layout at compile time where the compiler can (C11 and C++); the header itself stays C. */
#if defined(__cplusplus)
#define PT_LAYOUT_CHECK(condition) static_assert(condition, #condition)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define PT_LAYOUT_CHECK(condition) _Static_assert(condition, #condition)
#else
#define PT_LAYOUT_CHECK(condition) extern int pt_layout_check_skipped
#endif

/* A 32-bit name of an object across the interface: a blank by the handle the plug-in returned from
 * module message 2, a call, connection or session by the host's own handle. 0 names nothing. */
typedef uint32_t pt_handle;

/* ---------------------------------------------------------------------------------------------- */
/* Block header                                                                                    */
/* ---------------------------------------------------------------------------------------------- */

#define PT_BLOCK_SIZE_OFFSET 0   /* uint32: length of the whole block, header included */
#define PT_BLOCK_STATUS_OFFSET 4 /* int32: status written back by the receiver */
#define PT_BLOCK_RESULT_OFFSET 8 /* byte: 1 true, 0 false, written back by the receiver */
#define PT_BLOCK_PAYLOAD_OFFSET 9
#define PT_BLOCK_HEADER_SIZE 9

/* ---------------------------------------------------------------------------------------------- */
/* Status codes                                                                                    */
/* ---------------------------------------------------------------------------------------------- */

#define PTS_OK 0              /* success */
#define PTS_EXCEPTION 1       /* an unexpected failure caught at an outer level */
#define PTS_ERROR 2           /* general failure; a needed block is missing or unreadable */
#define PTS_NOT_HANDLED 3     /* the message code is not one the plug-in handles */
#define PTS_NO_OBJECT 4       /* the handle names no registered object */
#define PTS_BAD_PROPERTY 6    /* property id not read or written by the operation */
#define PTS_BLOCK_TOO_SMALL 7 /* block shorter than needed, or output area too small */
#define PTS_NO_HOST 10        /* plug-in to host: no host callback registered */
#define PTS_SHOW_FAILED 101   /* window message 0x50001 failed */
#define PTS_HIDE_FAILED 102   /* window message 0x50002 failed */
#define PTS_CREATE_FAILED 201 /* module message 2: the blank could not be created or loaded */
#define PTS_MACRO_FAILED 601  /* module message 3: failure outside the guarded macro evaluation */

/* ---------------------------------------------------------------------------------------------- */
/* Messages from the host to the plug-in (PT_ProcessMessage codes)                                 */
/* ---------------------------------------------------------------------------------------------- */

/* Module messages: below 0x10000. */
#define PTM_FREE_OBJECT 0x0001u      /* no block; the handle names the object */
#define PTM_CREATE_BLANK 0x0002u     /* PTM_CREATE_* */
#define PTM_EXPAND_MACRO 0x0003u     /* PTM_MACRO_* */
#define PTM_GET_TEMPLATE_IDS 0x0004u /* PTM_TEMPLATE_IDS_* */
#define PTM_GET_MACRO_HELP 0x0005u   /* PTM_HELP_* */
#define PTM_GET_TYPE_VALUE 0x0006u   /* PTM_TYPE_VALUE_* */

/* Blank messages: 0x30001 to 0x30042; the handle names the blank. */
#define PTM_BLANK_GET_STORED_TEXT 0x30001u
#define PTM_BLANK_GET_PROPERTY 0x30002u
#define PTM_BLANK_SET_PROPERTY 0x30003u
#define PTM_BLANK_CAN_CONNECT 0x3000Fu
#define PTM_BLANK_CAN_DIAL_SIDE 0x30010u
#define PTM_BLANK_HAS_SIDE_CALL 0x30011u
#define PTM_BLANK_RESOLVE_NUMBER 0x30012u
#define PTM_BLANK_REFRESH_WINDOW 0x30014u
#define PTM_BLANK_UPDATE_WINDOW 0x30015u
#define PTM_BLANK_TICK 0x30016u
#define PTM_BLANK_HOST_NOTIFY 0x30017u
#define PTM_BLANK_ATTACH_CALL 0x30018u
#define PTM_BLANK_DETACH_CALL 0x30019u
#define PTM_BLANK_CALL_CHANGED 0x3001Au
#define PTM_BLANK_CALL_TARIFF_DATA 0x3001Bu
#define PTM_BLANK_CALL_STATE_CHANGED 0x3001Cu
#define PTM_BLANK_CALL_CHECK 0x3001Du
#define PTM_BLANK_CALL_QUERY 0x3001Eu
#define PTM_BLANK_GET_DIAL_ADDRESS_LIST 0x3001Fu
#define PTM_BLANK_CONNECTION_QUERY 0x30020u
#define PTM_BLANK_CONNECTION_EVENT 0x30021u
#define PTM_BLANK_CHECK_TALK_TIME_LEFT 0x30022u
#define PTM_BLANK_TALK_STARTED 0x30023u
#define PTM_BLANK_TALK_QUERY 0x30024u
#define PTM_BLANK_TALK_FINISHED 0x30025u
#define PTM_BLANK_TALK_EVENT 0x30026u
#define PTM_BLANK_TALK_TIMES 0x30027u
#define PTM_BLANK_SHOW_WINDOW 0x30028u
#define PTM_BLANK_HIDE_WINDOW 0x30029u
#define PTM_BLANK_GET_DESCRIPTION_TEXT 0x3002Au
#define PTM_BLANK_GET_SIDE_TEXT 0x3002Bu
#define PTM_BLANK_TALK_STOPPED 0x3002Cu
#define PTM_BLANK_CALL_INFO_CHANGED 0x3002Du
#define PTM_BLANK_GET_BLANK_FLAGS 0x3002Eu
#define PTM_BLANK_CAN_ARCHIVE 0x30033u
#define PTM_BLANK_CAN_ANNUL 0x30034u
#define PTM_BLANK_CAN_POSTPONE 0x30035u
#define PTM_BLANK_ARCHIVE 0x3003Du
#define PTM_BLANK_ANNUL 0x3003Eu
#define PTM_BLANK_POSTPONE 0x3003Fu
#define PTM_BLANK_SET_VALUE_ARRAY 0x30040u
#define PTM_BLANK_GET_HOST_VALUE 0x30041u
#define PTM_BLANK_CALL_ACCEPTABLE 0x30042u

/* Window messages: 0x50001 to 0x50004; the handle is not used. */
#define PTM_WINDOW_SHOW_STORED 0x50001u  /* PTM_SHOW_STORED_* */
#define PTM_WINDOW_HIDE 0x50002u         /* no block */
#define PTM_WINDOW_GET_POSITION 0x50003u /* PTM_POSITION_* */
#define PTM_WINDOW_GET_SUMMARY 0x50004u  /* PTM_SUMMARY_* */

/* Blank property ids of PTM_BLANK_GET_PROPERTY / PTM_BLANK_SET_PROPERTY. */
#define PTP_PROC_TIME 2
#define PTP_PRIORITY 3
#define PTP_TALK_DURATION 4
#define PTP_MAX_TALK_DURATION 5
#define PTP_IS_SHOWN 6
#define PTP_SIDES 7
#define PTP_HOST_TAG_A 8
#define PTP_HOST_TAG_B 9
#define PTP_SESSION 10
#define PTP_DEST_NUMBER 11
#define PTP_CALLER_NUMBER 12
#define PTP_CURRENT_COST 13
#define PTP_STATUS 14
#define PTP_ZAK_DUR 15
#define PTP_EXEC_TIME 16
#define PTP_SIDE_VALUE 17
#define PTP_SIDE_VALUE2 18

/* ---------------------------------------------------------------------------------------------- */
/* Layouts of the messages from the host                                                           */
/* ---------------------------------------------------------------------------------------------- */

/* Offsets count from the block's first byte. A *_BLOCK_SIZE is the smallest block the message accepts:
 * a shorter block answers PTS_BLOCK_TOO_SMALL, a missing one PTS_ERROR. A short string[N] is a length
 * byte and up to N characters (N + 1 bytes); a text the plug-in writes there is cut to N characters.
 * Every count, capacity and offset a message names must keep its field inside the block: a block whose
 * fields point outside it answers PTS_ERROR, through the status pointer and in the block header, and
 * nothing is read or written outside it. Sizes are built from the fields they end with; an offset that
 * follows a field of another width is checked against it below. */

/* Most messages about one value: a dword (or a byte) at 9, in or out. */
#define PTM_VALUE_OFFSET 9
#define PTM_VALUE_BLOCK_SIZE (PTM_VALUE_OFFSET + 4u) /* 13 */

/* Module message 2: 9 host handle of the blank; 13 session; 17 identity low; 21 identity high; 25
 * length and 29 offset of a stored blank text (absent when either is not positive); 33 out: the new
 * blank's plug-in handle, 0 on failure. */
#define PTM_CREATE_HOST_HANDLE 9
#define PTM_CREATE_SESSION 13
#define PTM_CREATE_IDENTITY_LOW 17
#define PTM_CREATE_IDENTITY_HIGH 21
#define PTM_CREATE_TEXT_LENGTH 25
#define PTM_CREATE_TEXT_OFFSET 29
#define PTM_CREATE_ANSWER 33
#define PTM_CREATE_BLOCK_SIZE (PTM_CREATE_ANSWER + 4u) /* 37 */

/* Module message 3: 9 the blank's plug-in handle; 13 the macro name, char[33]; 46 eight bytes not
 * read; 54 length and 58 offset of the output area (absent when either is not positive); 62 a number
 * handed to the macro (the template id). The output area receives the typed value record below. */
#define PTM_MACRO_BLANK 9
#define PTM_MACRO_NAME 13
#define PTM_MACRO_NAME_WIDTH 33
#define PTM_MACRO_AREA_LENGTH 54
#define PTM_MACRO_AREA_OFFSET 58
#define PTM_MACRO_NUMBER 62
#define PTM_MACRO_BLOCK_SIZE (PTM_MACRO_NUMBER + 4u) /* 66 */
/* Typed value record (offsets inside the output area): 0 byte kind; 1 uint16 data capacity in, data
 * length out (a longer value is cut to the capacity); 3 the data. An unknown macro leaves the record
 * as it was. */
#define PT_MACRO_VALUE_KIND 0
#define PT_MACRO_VALUE_LENGTH 1
#define PT_MACRO_VALUE_DATA 3
#define PT_MACRO_KIND_TEXT 1      /* code page 1251 characters, no terminating zero */
#define PT_MACRO_KIND_INTEGER 2   /* int32 */
#define PT_MACRO_KIND_MONEY 3     /* int64: ten-thousandths of the currency unit */
#define PT_MACRO_KIND_DATE_TIME 5 /* double: days since 30 December 1899 */

/* Module message 4: 9 capacity of the id array in bytes in, the bytes of all ids out (also when they
 * did not fit); 13 the int32 ids, as many as fit. */
#define PTM_TEMPLATE_IDS_CAPACITY 9
#define PTM_TEMPLATE_IDS 13
#define PTM_TEMPLATE_IDS_BLOCK_SIZE (PTM_TEMPLATE_IDS + 1u) /* 14 */

/* Module message 5: 9 template id; 13 capacity in characters in, the text's length out when it is
 * shorter; 17 offset of the text area (capacity characters and a terminating zero). */
#define PTM_HELP_TEMPLATE 9
#define PTM_HELP_CAPACITY 13
#define PTM_HELP_OFFSET 17
#define PTM_HELP_BLOCK_SIZE (PTM_HELP_OFFSET + 4u) /* 21 */

/* Module message 6: 9 the type value out. */
#define PTM_TYPE_VALUE 9
#define PTM_TYPE_VALUE_BLOCK_SIZE (PTM_TYPE_VALUE + 4u) /* 13 */

/* Stored text 0x30001: 9 capacity in bytes in, the text's length out; 13 the text (no terminating
 * zero), copied only when it fits. */
#define PTM_STORED_TEXT_LENGTH 9
#define PTM_STORED_TEXT 13
#define PTM_STORED_TEXT_BLOCK_SIZE (PTM_STORED_TEXT + 1u) /* 14 */

/* Property read and write: 9 property id; 13 capacity of the value area in bytes (read: the value's
 * length out); 17 offset of the value area. The per-side values (PTP_SIDE_VALUE, PTP_SIDE_VALUE2) are
 * the int32 value followed by the side byte; a read takes the side from that byte of the area. */
#define PTM_PROPERTY_ID 9
#define PTM_PROPERTY_CAPACITY 13
#define PTM_PROPERTY_OFFSET 17
#define PTM_PROPERTY_BLOCK_SIZE (PTM_PROPERTY_OFFSET + 4u) /* 21 */
#define PTM_SIDE_VALUE_SIDE 4
#define PTM_SIDE_VALUE_SIZE (PTM_SIDE_VALUE_SIDE + 1u) /* 5 */

/* Number forms 0x30012: 9 short string[64] the number in; 74 and 139 short string[64] the first and
 * second form out. */
#define PTM_NUMBER_MAX 64
#define PTM_NUMBER_TEXT 9
#define PTM_NUMBER_FORM1 74
#define PTM_NUMBER_FORM2 139
#define PTM_NUMBER_BLOCK_SIZE (PTM_NUMBER_FORM2 + PTM_NUMBER_MAX + 1u) /* 204 */

/* Call messages 0x30018 to 0x3001E, 0x3002D, 0x30042: the call handle at PTM_VALUE_OFFSET. Call
 * changed 0x3001A: 13 int32 value. */
#define PTM_CALL_CHANGED_VALUE 13
#define PTM_CALL_CHANGED_BLOCK_SIZE (PTM_CALL_CHANGED_VALUE + 4u) /* 17 */

/* Dial address list 0x3001F: 9 byte side letter; 10 the dial address list record out (PT_DIAL_*
 * below); only a zero count when the blank has no list for that side. */
#define PTM_DIAL_LIST_SIDE 9
#define PTM_DIAL_LIST 10
#define PTM_DIAL_LIST_BLOCK_SIZE (PTM_DIAL_LIST + PT_DIAL_LIST_SIZE) /* 4425 */

/* Talk times 0x30027: 9 int32; 13 byte. */
#define PTM_TALK_TIMES_FLAG 13
#define PTM_TALK_TIMES_BLOCK_SIZE (PTM_TALK_TIMES_FLAG + 1u) /* 14 */

/* Texts 0x3002A and 0x3002B: 9 int32 kind; description: 13 short string[100] out; side text: 13 byte
 * side letter ('A' or 'B'), 14 short string[100] out, four bytes after it not used. */
#define PTM_TEXT_MAX 100
#define PTM_DESCRIPTION_TEXT 13
#define PTM_DESCRIPTION_BLOCK_SIZE (PTM_DESCRIPTION_TEXT + PTM_TEXT_MAX + 1u) /* 114 */
#define PTM_SIDE_TEXT_SIDE 13
#define PTM_SIDE_TEXT 14
#define PTM_SIDE_TEXT_BLOCK_SIZE (PTM_SIDE_TEXT + PTM_TEXT_MAX + 1u + 4u) /* 119 */

/* Value array 0x30040: 9 int32 value; 13 byte flag; 14 int32 count (not negative); 18 count int32
 * values. The block holds room for one value at least. */
#define PTM_VALUES_FLAG 13
#define PTM_VALUES_COUNT 14
#define PTM_VALUES 18
#define PTM_VALUES_BLOCK_SIZE (PTM_VALUES + 4u) /* 22 */

/* Window message 0x50001: 9 the window handle out; 13 length and 17 offset of a stored blank text,
 * zero-terminated inside the block (absent when the length is not positive or the offset is 0). */
#define PTM_SHOW_STORED_WINDOW 9
#define PTM_SHOW_STORED_TEXT_LENGTH 13
#define PTM_SHOW_STORED_TEXT_OFFSET 17
#define PTM_SHOW_STORED_BLOCK_SIZE (PTM_SHOW_STORED_TEXT_OFFSET + 4u) /* 21 */

/* Window message 0x50003: 9 X and 13 Y out, screen coordinates. */
#define PTM_POSITION_X 9
#define PTM_POSITION_Y 13
#define PTM_POSITION_BLOCK_SIZE (PTM_POSITION_Y + 4u) /* 17 */

/* Window message 0x50004: 9 the summary out, at most 1024 characters and a terminating zero; 1034
 * four bytes not used; 1038 length and 1042 offset of a stored blank text (absent when the length is
 * not positive or the offset is 0). */
#define PTM_SUMMARY 9
#define PTM_SUMMARY_MAX 1024
#define PTM_SUMMARY_TEXT_LENGTH 1038
#define PTM_SUMMARY_TEXT_OFFSET 1042
#define PTM_SUMMARY_BLOCK_SIZE (PTM_SUMMARY_TEXT_OFFSET + 4u) /* 1046 */

/* Window message the host posts to the blank window: go to the next or previous page. */
#define PT_WM_PAGE 2024u

/* ---------------------------------------------------------------------------------------------- */
/* Requests from the plug-in to the host (host callback codes)                                     */
/* ---------------------------------------------------------------------------------------------- */

/* Plain host codes; no object handle. */
#define PTH_KEY_PRESS 1u
#define PTH_CAN_ACTIVATE 2u
#define PTH_GET_CURRENT_SESSION 3u
#define PTH_GET_CHANNEL_TEXT 4u
#define PTH_GET_SETTING 5u
#define PTH_WINDOW_SHOWN 6u
#define PTH_WINDOW_HIDDEN 7u
#define PTH_PRINT_DEFAULT 8u   /* handle: the blank's host handle */
#define PTH_PRINT_TEMPLATE 11u /* handle: the blank's host handle */
#define PTH_QUERY_NUMBER 12u

/* Session requests; handle: the session. */
#define PTH_SESSION_FREED 0x10001u
#define PTH_SESSION_GET_CALL 0x10005u
#define PTH_SESSION_SET_CALL 0x10006u
#define PTH_SESSION_BEGIN_BRACKET 0x10007u
#define PTH_SESSION_END_BRACKET 0x10008u
#define PTH_SESSION_REQUEUE_BLANK 0x1000Bu
#define PTH_SESSION_ATTACH_CALL 0x1000Cu
#define PTH_SESSION_DUPLICATE 0x1000Fu
#define PTH_SESSION_CURRENT_CALL 0x1001Fu

/* Call requests; handle: the call. Block layouts are given with the host documentation. */
#define PTH_CALL_STATE 0x20003u
#define PTH_CALL_QUERY_04 0x20004u
#define PTH_CALL_QUERY_05 0x20005u
#define PTH_CALL_SIDE 0x20006u
#define PTH_CALL_VALUE_0B 0x2000Bu
#define PTH_CALL_TIME 0x2000Cu
#define PTH_CALL_CHANNEL 0x2000Du
#define PTH_CALL_NUMBER 0x2000Eu
#define PTH_CALL_VALUE_0F 0x2000Fu
#define PTH_CALL_VALUE_10 0x20010u
#define PTH_CALL_VALUE_13 0x20013u
#define PTH_CALL_SET_VALUE_14 0x20014u
#define PTH_CALL_GET_DIAL_ADDRESS 0x20015u
#define PTH_CALL_SET_DIAL_ADDRESS 0x20016u
#define PTH_CALL_SET_VALUE_18 0x20018u
#define PTH_CALL_FLAG_19 0x20019u
#define PTH_CALL_REQUEST_1C 0x2001Cu
#define PTH_CALL_SET_VALUE_1D 0x2001Du
#define PTH_CALL_REQUEST_1E 0x2001Eu
#define PTH_CALL_REQUEST_1F 0x2001Fu
#define PTH_CALL_NUMBER_22 0x20022u
#define PTH_CALL_VALUE_23 0x20023u
#define PTH_CALL_CALLER_NUMBER 0x20024u
#define PTH_CALL_TIMING 0x20025u
#define PTH_CALL_INFO_TEXT 0x20026u

/* Blank requests; handle: the blank's host handle given with module message 2. */
#define PTH_BLANK_ORDER_NUMBER 0x30001u
#define PTH_BLANK_ORDER_TIME 0x30002u
#define PTH_BLANK_SAVE 0x30003u
#define PTH_BLANK_RELOAD 0x30004u
#define PTH_BLANK_SHOW_MESSAGE 0x3000Au
#define PTH_BLANK_SIDE_CALL 0x3000Eu
#define PTH_BLANK_CONNECTION 0x3000Fu
#define PTH_BLANK_ARCHIVE 0x30015u
#define PTH_BLANK_ANNUL 0x30016u
#define PTH_BLANK_POSTPONE 0x30017u
#define PTH_BLANK_DUPLICATE 0x30018u
#define PTH_BLANK_EXECUTE 0x30019u
#define PTH_BLANK_TAR_ERROR_CODE 0x3001Au
#define PTH_BLANK_DEFAULT_ZONE 0x3001Bu
#define PTH_BLANK_OWN_NUMBER 0x3001Cu
#define PTH_BLANK_HOST_TIME 0x3001Du
#define PTH_BLANK_TAR_CONTEXT 0x3001Eu

/* Connection requests; handle: the connection. */
#define PTH_CONN_STATE 0x40002u
#define PTH_CONN_TALK_WARNING 0x40008u
#define PTH_CONN_REQUEST_0E 0x4000Eu

/* Module-level transport of directory and tarification request records, and error texts. */
#define PTH_SEND_REQUEST 0x50001u
#define PTH_ERROR_TEXT 0x50002u

/* ---------------------------------------------------------------------------------------------- */
/* Layouts of the blocks the plug-in sends to the host                                             */
/* ---------------------------------------------------------------------------------------------- */

/* Most requests about one object: a 13-byte block; a value or a sent argument at offset 9
 * (a dword, or a byte widened to a dword; a date-time request is 17 bytes, a double at 9). */
#define PTH_VALUE_BLOCK_SIZE 13u
#define PTH_TIME_BLOCK_SIZE 17u
#define PTH_VALUE_OFFSET 9

/* Call texts (0x2000E, 0x20022, 0x20024): 9 dword capacity 128; 13 zero-terminated text out;
 * 142 dword 0. */
#define PTH_CALL_TEXT_BLOCK_SIZE 146u
#define PTH_CALL_TEXT_CAPACITY 128
#define PTH_CALL_TEXT_OFFSET 13
#define PTH_CALL_TEXT_TAIL_OFFSET 142

/* Dial address of a call (0x20015 answer, 0x20016 sent): 9 byte (0x20015: 0 when the call has an
 * entry; 0x20016: 1 when no entry is sent); 10 the dial address entry. */
#define PTH_CALL_DIAL_BLOCK_SIZE 411u
#define PTH_CALL_DIAL_FLAG_OFFSET 9
#define PTH_CALL_DIAL_ENTRY_OFFSET 10

/* Timing of a call (0x20025), all out: 9 int32; 13 int32; 17 double start; 25 double end. */
#define PTH_CALL_TIMING_VALUE1 9
#define PTH_CALL_TIMING_VALUE2 13
#define PTH_CALL_TIMING_START 17
#define PTH_CALL_TIMING_END 25
#define PTH_CALL_TIMING_BLOCK_SIZE (PTH_CALL_TIMING_END + 8u) /* 33 */

/* Information text of a call (0x20026): 9 dword capacity in (the bytes from 13 to the end of the
 * block), length out; 13 the text. */
#define PTH_CALL_INFO_BLOCK_SIZE 32782u
#define PTH_CALL_INFO_TEXT_OFFSET 13

/* Attach a call to the session's blank (0x1000C): 9 byte side letter; 10 dword call handle. */
#define PTH_SESSION_ATTACH_BLOCK_SIZE 14u

/* Channel text (4): 9 channel; 13 attribute; 17 capacity; 21 text. */
#define PTH_CHANNEL_TEXT_BLOCK_SIZE 32794u
#define PTH_CHANNEL_TEXT_ATTRIBUTE_OFFSET 13
#define PTH_CHANNEL_TEXT_CAPACITY_OFFSET 17
#define PTH_CHANNEL_TEXT_OFFSET 21
#define PTH_TEXT_CAPACITY 32768

/* Setting (5): 9 number; 13 size of the value (4 for an integer, the capacity for a text); 17 the
 * value or the text. */
#define PTH_SETTING_BLOCK_SIZE 21u
#define PTH_SETTING_TEXT_BLOCK_SIZE 32790u
#define PTH_SETTING_SIZE_OFFSET 13
#define PTH_SETTING_VALUE_OFFSET 17

/* Number check (12): 9 the number, at most 64 characters and a zero; 74 int32 out. */
#define PTH_QUERY_NUMBER_BLOCK_SIZE 78u
#define PTH_QUERY_NUMBER_TEXT_MAX 64
#define PTH_QUERY_NUMBER_ANSWER_OFFSET 74

/* Error text (0x50002): 9 tarification kind; 13 error code; 17 text out (at most 1024 characters). */
#define PTH_ERROR_TEXT_BLOCK_SIZE 1046u
#define PTH_ERROR_TEXT_CODE_OFFSET 13
#define PTH_ERROR_TEXT_OFFSET 17

/* Transport (0x50001): 9 dword record size (the host writes back how many bytes of the record it
 * answered); 13 the request record. The block is 14 bytes longer than the record. */
#define PTH_TRANSPORT_EXTRA_SIZE 14u
#define PTH_TRANSPORT_LENGTH_OFFSET 9
#define PTH_TRANSPORT_RECORD_OFFSET 13

/* Request record header (offsets inside the record). */
#define PT_REQ_SIZE 0
#define PT_REQ_KIND 4
#define PT_REQ_LIMIT 12
#define PT_REQ_CONTEXT_LOW 16
#define PT_REQ_CONTEXT_HIGH 20
#define PT_REQ_STATUS 24
#define PT_REQ_RESULT 28
#define PT_REQ_HEADER_SIZE 48u

/* Directory request kinds and their records. Texts are zero-terminated in N + 1 bytes. */
#define PT_DIR_NUMBER_FORMS 25
#define PT_DIR_NUMBER_FORMS_SIZE 401u
#define PT_DIR_NUMBER_FORMS_ZONE 48
#define PT_DIR_NUMBER_FORMS_NUMBER 56   /* text 64 */
#define PT_DIR_NUMBER_FORMS_PREFIX 125  /* text 64 out */
#define PT_DIR_NUMBER_FORMS_FORM1 194   /* text 64 out: first replacement */
#define PT_DIR_NUMBER_FORMS_FORM2 263   /* text 64 out */
#define PT_DIR_NUMBER_FORMS_FORM3 332   /* text 64 out */

#define PT_DIR_PLACES 300
#define PT_DIR_PLACES_TEXT 48       /* text 128: the full code or the searched name */
#define PT_DIR_PLACES_BY_NAME 181   /* int32: 0 search by code, 1 by name */
#define PT_DIR_PLACES_CAPACITY 185  /* int32 entry capacity in; entries filled out */
#define PT_DIR_PLACES_FIRST 189     /* int32 offset of the first entry */
#define PT_DIR_PLACES_ENTRIES 193
#define PT_DIR_PLACE_BY_CODE_SIZE 699u
#define PT_DIR_PLACES_BY_NAME_SIZE 16151u
/* Place entry, 158 bytes: 4 text 16 code; 25 text 128 names as a comma list. With details, 506
 * bytes: then four texts 80 at 158, 243, 328, 413; int32 at 498 and 502. */
#define PT_PLACE_SIZE 158u
#define PT_PLACE_DETAILS_SIZE 506u
#define PT_PLACE_CODE 4
#define PT_PLACE_NAMES 25
#define PT_PLACE_DETAIL_TEXT 158
#define PT_PLACE_DETAIL_TEXT_STEP 85
#define PT_PLACE_VALUE_498 498
#define PT_PLACE_VALUE_502 502

#define PT_DIR_CURRENCIES 302
#define PT_DIR_CURRENCIES_SIZE 4601u
#define PT_DIR_INPUT_ZONES 304
#define PT_DIR_INPUT_ZONES_SIZE 27225u
/* Both lists: 48 int32 capacity in, entries filled out; 52 int32 offset of the first entry. */
#define PT_DIR_LIST_CAPACITY 48
#define PT_DIR_LIST_FIRST 52
#define PT_DIR_LIST_ENTRIES 56
/* Currency entry, 45 bytes: 4 int32 code; 8 text 32 name. Input zone, 269 bytes: 4 int32 id; 8 text
 * 256 name. */
#define PT_CURRENCY_SIZE 45u
#define PT_INPUT_ZONE_SIZE 269u
#define PT_LIST_ENTRY_CODE 4
#define PT_LIST_ENTRY_NAME 8

#define PT_DIR_NUMBER_INFO 303
#define PT_DIR_NUMBER_INFO_SIZE 226u
#define PT_DIR_NUMBER_INFO_NUMBER 48  /* text 64 */
#define PT_DIR_NUMBER_INFO_VALUE 117  /* int32 out */
#define PT_DIR_NUMBER_INFO_TEXT 121   /* text 100 out */

#define PT_DIR_SUBSCRIBERS 305
#define PT_DIR_SUBSCRIBERS_SIZE 53297u
#define PT_DIR_SUBSCRIBERS_NAME 52      /* text 100; 48 int32 1 */
#define PT_DIR_SUBSCRIBERS_CAPACITY 466 /* int32 entry capacity in; entries filled out */
#define PT_DIR_SUBSCRIBERS_FIRST 470
#define PT_DIR_SUBSCRIBERS_ENTRIES 474
/* Subscriber entry, 523 bytes: 4 text 100 name; 109 text 64 phone; 283 text 100 street; 388 text 10
 * house; 403 text 10 flat. */
#define PT_SUBSCRIBER_SIZE 523u
#define PT_SUBSCRIBER_NAME 4
#define PT_SUBSCRIBER_PHONE 109
#define PT_SUBSCRIBER_STREET 283
#define PT_SUBSCRIBER_HOUSE 388
#define PT_SUBSCRIBER_FLAT 403

/* Every directory list holds at most this many entries (its records have room for one more). */
#define PT_DIR_MAX_ENTRIES 100

/* Dial address entry, 401 bytes: 0 int32 channel; 4, 8 int32 two values of the calling side's call;
 * 12 short string 32 number; 45 byte special; 46 short string 100 display text; 147 short string 50
 * place; 198 short string 50 short text; 249 short string 50 name; 300 101 zero bytes. The list:
 * 0 int32 count (0 to 10), then 11 entry slots. */
#define PT_DIAL_ENTRY_SIZE 401u
#define PT_DIAL_CHANNEL 0
#define PT_DIAL_VALUE1 4
#define PT_DIAL_VALUE2 8
#define PT_DIAL_NUMBER 12
#define PT_DIAL_SPECIAL 45
#define PT_DIAL_DISPLAY 46
#define PT_DIAL_PLACE 147
#define PT_DIAL_SHORT_TEXT 198
#define PT_DIAL_NAME 249
#define PT_DIAL_LIST_SIZE 4415u
#define PT_DIAL_LIST_SLOTS 11
#define PT_DIAL_LIST_MAX 10

/* Blank requests (handle: the blank's host handle). Order number 0x30001, tariff error code 0x3001A,
 * default zone 0x3001B: 13 bytes, dword out at 9. Order time 0x30002 and host time 0x3001D: 17 bytes,
 * double out at 9. Side call 0x3000E: 14 bytes; 9 byte side letter; 10 dword call handle out.
 * Connection 0x3000F and duplicate 0x30018: 13 bytes, dword handle out at 9 (0x30018: the plug-in
 * handle of the new blank). */
#define PTH_BLANK_SIDE_CALL_BLOCK_SIZE 14u
#define PTH_BLANK_SIDE_CALL_HANDLE_OFFSET 10
/* Reload 0x30004: 9 dword 2 in, length out; 13 a data area of 8192 bytes, the stored text out. */
#define PTH_BLANK_RELOAD_BLOCK_SIZE 8206u
#define PTH_BLANK_RELOAD_AREA 8192
#define PTH_BLANK_RELOAD_TEXT_OFFSET 13
/* Show a message 0x3000A: 9 dword text length + 1 (256 when the text is longer than 256 characters);
 * 13 the text, at most 256 characters, zero-terminated. */
#define PTH_BLANK_MESSAGE_BLOCK_SIZE 274u
#define PTH_BLANK_MESSAGE_TEXT_OFFSET 13
#define PTH_BLANK_MESSAGE_MAX 256
/* Own number 0x3001C: 9 dword capacity 64 in; 13 zero-terminated text out (at most 65 characters are
 * taken). */
#define PTH_BLANK_OWN_NUMBER_BLOCK_SIZE 82u
#define PTH_BLANK_OWN_NUMBER_OFFSET 13
/* Tariff context 0x3001E: 9 dword 8 in; 13 dword low half, 17 dword high half (in: -1, -1). */
#define PTH_BLANK_TAR_CONTEXT_BLOCK_SIZE 25u
#define PTH_BLANK_TAR_CONTEXT_LOW 13
#define PTH_BLANK_TAR_CONTEXT_HIGH 17
/* Print 8 and 11: 17 bytes; 9 dword the blank's plug-in handle; 13 dword template id. */
#define PTH_PRINT_BLOCK_SIZE 17u
#define PTH_PRINT_TEMPLATE_OFFSET 13

/* Offsets that follow a field of another width. */
PT_LAYOUT_CHECK(PTM_MACRO_AREA_LENGTH == PTM_MACRO_NAME + PTM_MACRO_NAME_WIDTH + 8);
PT_LAYOUT_CHECK(PTM_NUMBER_FORM1 == PTM_NUMBER_TEXT + PTM_NUMBER_MAX + 1);
PT_LAYOUT_CHECK(PTM_NUMBER_FORM2 == PTM_NUMBER_FORM1 + PTM_NUMBER_MAX + 1);
PT_LAYOUT_CHECK(PTM_DIAL_LIST == PTM_DIAL_LIST_SIDE + 1);
PT_LAYOUT_CHECK(PTM_SIDE_TEXT == PTM_SIDE_TEXT_SIDE + 1);
PT_LAYOUT_CHECK(PTM_VALUES_COUNT == PTM_VALUES_FLAG + 1);
PT_LAYOUT_CHECK(PTM_SUMMARY_TEXT_LENGTH == PTM_SUMMARY + PTM_SUMMARY_MAX + 1 + 4);
PT_LAYOUT_CHECK(PTH_CALL_TEXT_TAIL_OFFSET == PTH_CALL_TEXT_OFFSET + PTH_CALL_TEXT_CAPACITY + 1);
PT_LAYOUT_CHECK(PTH_CALL_TEXT_BLOCK_SIZE == PTH_CALL_TEXT_TAIL_OFFSET + 4);
PT_LAYOUT_CHECK(PTH_CALL_DIAL_BLOCK_SIZE == PTH_CALL_DIAL_ENTRY_OFFSET + PT_DIAL_ENTRY_SIZE);
PT_LAYOUT_CHECK(PTH_QUERY_NUMBER_ANSWER_OFFSET == PTH_VALUE_OFFSET + PTH_QUERY_NUMBER_TEXT_MAX + 1);
PT_LAYOUT_CHECK(PTH_QUERY_NUMBER_BLOCK_SIZE == PTH_QUERY_NUMBER_ANSWER_OFFSET + 4);
/* The dial address entry: short strings of 32, 100, 50, 50 and 50 characters, then 101 zero bytes;
 * the list: the count and its slots. */
PT_LAYOUT_CHECK(PT_DIAL_SPECIAL == PT_DIAL_NUMBER + 32 + 1);
PT_LAYOUT_CHECK(PT_DIAL_PLACE == PT_DIAL_DISPLAY + 100 + 1);
PT_LAYOUT_CHECK(PT_DIAL_SHORT_TEXT == PT_DIAL_PLACE + 50 + 1);
PT_LAYOUT_CHECK(PT_DIAL_NAME == PT_DIAL_SHORT_TEXT + 50 + 1);
PT_LAYOUT_CHECK(PT_DIAL_ENTRY_SIZE == PT_DIAL_NAME + 50 + 1 + 101);
PT_LAYOUT_CHECK(PT_DIAL_LIST_SIZE == 4 + PT_DIAL_LIST_SLOTS * PT_DIAL_ENTRY_SIZE);

/* ---------------------------------------------------------------------------------------------- */
/* Functions                                                                                       */
/* ---------------------------------------------------------------------------------------------- */

/* The host's entry for requests from the plug-in. Called on the thread that called into the
 * plug-in. paymentType is always 4. The block belongs to the plug-in and lives for the call only;
 * the host writes its answers into it. The answer is read from the low byte of the result only
 * (non-zero: the host answered and the outputs in the block are valid). The plug-in never reads the
 * status and result fields of the block; status may be null. */
typedef int32_t(PT_STDCALL *tHostCallback)(int32_t paymentType, pt_handle handle, uint32_t code, void *block,
                                           int32_t *status);

/* Starts the plug-in. appWindow becomes the owner of every plug-in window. On return
 * *paymentType is 4 and *shortName points to the zero-terminated code page 1251 text "ПП"
 * (bytes CF CF), owned by the library and valid while it is loaded. callback is kept until
 * PT_Finalize. Returns 1 on success; on failure 0 with the status (2: no blank class, 1: a failure
 * during start-up, or the init hook's own status). Any pointer argument may be null. */
int32_t PT_STDCALL PT_Initialize(pt_handle appWindow, int32_t *paymentType, const char **shortName,
                                 tHostCallback callback, int32_t *status);

/* Stops the plug-in: gives the application window back, forgets the callback, frees the window and
 * every object still registered. Returns 1 and status 0 in this plug-in. */
int32_t PT_STDCALL PT_Finalize(int32_t *status);

/* Delivers one message. block may be null; when given, its first dword is its size and must be at
 * least 9, otherwise nothing is written into it, *status becomes 7 and the answer is 0. On every other
 * path, failures included (a field outside the block answers PTS_ERROR), the status and result are
 * also written into the block header at offsets 4 and 8, and never past the size the block states. The
 * block belongs to the host. */
int32_t PT_STDCALL PT_ProcessMessage(pt_handle handle, uint32_t code, void *block, int32_t *status);

#ifdef __cplusplus
}
#endif

#endif /* PT_PP_PLUGIN_API_H */

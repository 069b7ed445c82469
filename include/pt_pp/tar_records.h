/*
 * pt_PP tarification request records.
 *
 * The plug-in asks the tarification behind the host every money question (session, account, cost,
 * maximum duration, side tarification, services) with request records sent through the transport
 * PTH_SEND_REQUEST (0x50001). Every record begins with the 48-byte request header of plugin_api.h
 * (PT_REQ_*): the transport writes the request code, the limit and the tarification context, the host
 * answers the status word and the result code (0: success) there and its fields into the record.
 *
 * Offsets count from the record's first byte. Numbers are little-endian and packed; a date-time is a
 * double counting days since 30 December 1899; money is an int64 count of ten-thousandths of the
 * currency unit (1.00 is 10000), never a double. "Text N" is a zero-terminated field of N + 1 bytes
 * holding at most N characters (PT_TEXT_FIELD). Fields not listed are zero. Entry arrays start with
 * each entry's own size dword; the record states the capacity and the offset of the first entry, the
 * host writes back how many entries it filled.
 *
 * This header is C; it compiles as C and as C++.
 */
#ifndef PT_PP_TAR_RECORDS_H
#define PT_PP_TAR_RECORDS_H

#include <stdint.h>

#include "pt_pp/plugin_api.h"

/* Bytes of a text field of at most n characters: the characters and the terminating zero. */
#define PT_TEXT_FIELD(n) ((n) + 1u)

/* Text lengths shared by the records. */
#define PT_TAR_NUMBER_MAX 64          /* a tariff number, a call's number, a call text */
#define PT_TAR_CODES_MAX 1024         /* service codes: a comma list */
#define PT_TAR_CALLING_NUMBER_MAX 32  /* the calling number sent to open a session */
#define PT_TAR_ACCOUNT_NAME_MAX 128   /* an account name in the account list */
#define PT_TAR_ACCOUNT_TEXT_MAX 80    /* the two texts answered when an account is opened */
#define PT_TAR_ACCOUNT_PHONES_MAX 256 /* the account's phone list answered when it is opened */

/* ---------------------------------------------------------------------------------------------- */
/* Values that travel in the records                                                               */
/* ---------------------------------------------------------------------------------------------- */

/* Money: the value of an unknown cost or a missing tariff; every cost query starts from it. A
 * negative cost answered means the number or the service has no tariff. */
#define PT_TAR_UNKNOWN_COST INT64_C(-10000)
#define PT_TAR_MONEY_UNIT INT64_C(10000) /* 1.00 */

/* Side kinds. */
#define PT_TAR_SIDE_A 2 /* the calling side: the customer at the call office */
#define PT_TAR_SIDE_B 0 /* the called side */

/* Service types: every order blank sends 12. A cost query of type 14 is asked without a tariff
 * number too. */
#define PT_TAR_SERVICE_AUTOMATIC 11
#define PT_TAR_SERVICE_ORDERED 12
#define PT_TAR_SERVICE_UNNUMBERED 14

/* A start moment of request 40 that starts a side untimed. */
#define PT_TAR_UNTIMED_START (-1.0)

/* Status words carry a class in the high byte and a code in the low 24 bits. */
#define PT_TAR_STATUS_CLASS_MASK 0xFF000000u
#define PT_TAR_STATUS_CODE_MASK 0x00FFFFFFu
#define PT_TAR_CLASS_REQUEST 0x01000000u /* the request itself was refused; nothing changed */
#define PT_TAR_CLASS_ACCOUNT 0x03000000u /* the account refused; its record may have changed */
#define PT_TAR_CLASS_SESSION 0xFF000000u /* the tarification session failed */
/* The status an account opening starts from, and the one of an opening without an account name
 * (class 0xFF, code -207). */
#define PT_TAR_STATUS_ACCOUNT_START 0x03000100u
#define PT_TAR_STATUS_NO_ACCOUNT_NAME 0xFFFFFF31u

/* Account types (PT_TAR_ACCOUNT_TYPE). */
#define PT_TAR_ACCOUNT_DEBIT 0
#define PT_TAR_ACCOUNT_CREDIT 1
#define PT_TAR_ACCOUNT_UNLIMITED 2

/* Mode bits of an account opening (PT_TAR_ACCOUNT_OPEN_MODE). */
#define PT_TAR_ACCOUNT_VIEW_ONLY 1

/* ---------------------------------------------------------------------------------------------- */
/* 5: open the tarification session of a blank                                                     */
/* ---------------------------------------------------------------------------------------------- */

#define PT_TAR_SESSION 5
#define PT_TAR_SESSION_SIZE 263u
#define PT_TAR_SESSION_MOMENT 48         /* date-time of the call */
#define PT_TAR_SESSION_CALL_VALUE_23 56  /* int32: call query 0x20023, -1 */
#define PT_TAR_SESSION_CHANNEL 60        /* int32, -1 */
#define PT_TAR_SESSION_NUMBER 64         /* text 32: the calling number */
#define PT_TAR_SESSION_SETTING_4 101     /* int32: host setting 4 */
#define PT_TAR_SESSION_CALL_VALUE_0B 105 /* int32: call query 0x2000B, -1 */
#define PT_TAR_SESSION_CALL_TEXT 109     /* text 64: call query 0x20022 */
#define PT_TAR_SESSION_VALUE_178 178     /* int32, 0 */
#define PT_TAR_SESSION_ZONE 182          /* int32 out: zone code */
#define PT_TAR_SESSION_ANSWER_NUMBER 190 /* text 64 out: the calling number as the tarification knows it */

/* ---------------------------------------------------------------------------------------------- */
/* 21: read the account record (header only sent); the call-office blank keeps a copy              */
/* ---------------------------------------------------------------------------------------------- */

#define PT_TAR_ACCOUNT 21
#define PT_TAR_ACCOUNT_SIZE 109u
#define PT_TAR_ACCOUNT_BALANCE 52  /* int64 money */
#define PT_TAR_ACCOUNT_CURRENCY 60 /* int32 currency code */
#define PT_TAR_ACCOUNT_TYPE 64     /* int32: PT_TAR_ACCOUNT_DEBIT, _CREDIT, _UNLIMITED */

/* ---------------------------------------------------------------------------------------------- */
/* 30: open one side's tarification                                                                */
/* ---------------------------------------------------------------------------------------------- */

#define PT_TAR_SIDE_OPEN 30
#define PT_TAR_SIDE_OPEN_SIZE 1328u
#define PT_TAR_SIDE_OPEN_SIDE_KIND 48     /* int32: PT_TAR_SIDE_A or PT_TAR_SIDE_B */
#define PT_TAR_SIDE_OPEN_SERVICE_TYPE 52  /* int32 */
#define PT_TAR_SIDE_OPEN_MOMENT 56        /* date-time, whole seconds */
#define PT_TAR_SIDE_OPEN_NUMBER 64        /* text 64: the side's tariff number */
#define PT_TAR_SIDE_OPEN_CODES 133        /* text 1024: service codes (empty for side A) */
#define PT_TAR_SIDE_OPEN_CHANNEL 1162     /* int32: channel of the side's call */
#define PT_TAR_SIDE_OPEN_SERVICE_ID 1166  /* int32 out */
#define PT_TAR_SIDE_OPEN_STEP 1170        /* int32 out: tariff step in seconds */
#define PT_TAR_SIDE_OPEN_KEPT1 1174       /* int32 out: kept with the service */
#define PT_TAR_SIDE_OPEN_KEPT2 1178       /* int32 out: kept with the service */
#define PT_TAR_SIDE_OPEN_ALLOWED 1182     /* int32 out: allowed duration in seconds */
#define PT_TAR_SIDE_OPEN_CALL_NUMBER 1190 /* text 64: the call's number, empty without a call */

/* ---------------------------------------------------------------------------------------------- */
/* 31: one-off cost of services                                                                    */
/* ---------------------------------------------------------------------------------------------- */

#define PT_TAR_SERVICE_COST 31
#define PT_TAR_SERVICE_COST_SIZE 1190u
#define PT_TAR_SERVICE_COST_CONTEXT_LOW 48 /* int32: low half of the tarification context */
#define PT_TAR_SERVICE_COST_SERVICE_TYPE 52
#define PT_TAR_SERVICE_COST_MOMENT 56       /* date-time: the query moment */
#define PT_TAR_SERVICE_COST_NUMBER 64       /* text 64: tariff number of side B */
#define PT_TAR_SERVICE_COST_CODES 133       /* text 1024 */
#define PT_TAR_SERVICE_COST_VALUE_1162 1162 /* int32, 0 */
#define PT_TAR_SERVICE_COST_VALUE_1166 1166 /* int32, -1 */
#define PT_TAR_SERVICE_COST_COST 1178       /* int64 money out */

/* ---------------------------------------------------------------------------------------------- */
/* 40: start one side's tarification                                                               */
/* ---------------------------------------------------------------------------------------------- */

#define PT_TAR_SIDE_START 40
#define PT_TAR_SIDE_START_SIZE 1194u
#define PT_TAR_SIDE_START_SERVICE_ID 48
#define PT_TAR_SIDE_START_MOMENT 52        /* date-time: PT_TAR_UNTIMED_START, or now in whole seconds */
#define PT_TAR_SIDE_START_CHANNEL 60       /* int32 */
#define PT_TAR_SIDE_START_TARIFF_MOMENT 68 /* date-time */
#define PT_TAR_SIDE_START_NUMBER 80        /* text 64: tariff number */
#define PT_TAR_SIDE_START_CODES 149        /* text 1024 */
#define PT_TAR_SIDE_START_KEPT1 1178       /* int32 out */
#define PT_TAR_SIDE_START_KEPT2 1182       /* int32 out */
#define PT_TAR_SIDE_START_ALLOWED 1186     /* int32 out: allowed duration in seconds */

/* ---------------------------------------------------------------------------------------------- */
/* 50: update a running side                                                                       */
/* ---------------------------------------------------------------------------------------------- */

#define PT_TAR_SIDE_UPDATE 50
#define PT_TAR_SIDE_UPDATE_SIZE 1146u
#define PT_TAR_SIDE_UPDATE_SERVICE_ID 48
#define PT_TAR_SIDE_UPDATE_DURATION 52  /* int32: talk duration in seconds */
#define PT_TAR_SIDE_UPDATE_MOMENT 56    /* date-time: now, whole seconds */
#define PT_TAR_SIDE_UPDATE_FINAL 64     /* byte: 1 final update */
#define PT_TAR_SIDE_UPDATE_PREVIOUS 65  /* date-time: the previous update, or the opening */
#define PT_TAR_SIDE_UPDATE_CODES 73     /* text 1024 */
#define PT_TAR_SIDE_UPDATE_EXTRA 1102   /* int32, 0 */
#define PT_TAR_SIDE_UPDATE_KEPT1 1110   /* int32 out */
#define PT_TAR_SIDE_UPDATE_KEPT2 1114   /* int32 out */
#define PT_TAR_SIDE_UPDATE_ALLOWED 1118 /* int32 out: allowed duration in seconds */
#define PT_TAR_SIDE_UPDATE_COST 1126    /* int64 money out: the cost so far */
#define PT_TAR_SIDE_UPDATE_KEPT3 1134   /* int32 out */

/* ---------------------------------------------------------------------------------------------- */
/* 60: close one side                                                                              */
/* ---------------------------------------------------------------------------------------------- */

#define PT_TAR_SIDE_CLOSE 60
#define PT_TAR_SIDE_CLOSE_SIZE 1270u
#define PT_TAR_SIDE_CLOSE_SERVICE_ID 48
#define PT_TAR_SIDE_CLOSE_DURATION 52      /* int32: talk duration in seconds */
#define PT_TAR_SIDE_CLOSE_MOMENT 56        /* date-time */
#define PT_TAR_SIDE_CLOSE_REASON 64        /* int32 */
#define PT_TAR_SIDE_CLOSE_EXTRA 68         /* int32, 0 */
#define PT_TAR_SIDE_CLOSE_CODES 72         /* text 1024 */
#define PT_TAR_SIDE_CLOSE_COST 1105        /* int64 money out: the final cost */
#define PT_TAR_SIDE_CLOSE_KEPT 1113        /* int32 out */
#define PT_TAR_SIDE_CLOSE_CALL_START 1129  /* date-time */
#define PT_TAR_SIDE_CLOSE_CALL_END 1137    /* date-time */
#define PT_TAR_SIDE_CLOSE_CALL_TIMING 1145 /* int32 */

/* ---------------------------------------------------------------------------------------------- */
/* 70: services and notes offered for a payment type                                               */
/* ---------------------------------------------------------------------------------------------- */

/* An entry, 76 bytes: 4 int16 group; 8 code, a 12-byte character field (zero-terminated only when
 * shorter); 24 name, a 48-byte character field likewise. The name carries the priority ("!" and
 * decimal digits) or the flags (leading "@", "^", "~") in its first characters. */
#define PT_TAR_SERVICE_ENTRY_SIZE 76u
#define PT_TAR_SERVICE_ENTRY_GROUP 4
#define PT_TAR_SERVICE_ENTRY_CODE 8
#define PT_TAR_SERVICE_ENTRY_CODE_LENGTH 12
#define PT_TAR_SERVICE_ENTRY_NAME 24
#define PT_TAR_SERVICE_ENTRY_NAME_LENGTH 48

/* Groups 16 to 999 are services, 1000 to 1999 service notes. */
#define PT_TAR_SERVICE_GROUP_FIRST 16
#define PT_TAR_SERVICE_GROUP_LAST 999
#define PT_TAR_NOTE_GROUP_FIRST 1000
#define PT_TAR_NOTE_GROUP_LAST 1999

/* Name prefixes: "!" and digits give the priority; each leading "@", "^", "~" sets a flag. */
#define PT_TAR_PRIORITY_MARK '!'
#define PT_TAR_FLAG_AT 1    /* "@": marks the order for the host */
#define PT_TAR_FLAG_CARET 2 /* "^" */
#define PT_TAR_FLAG_TILDE 4 /* "~" */

/* The value the blank keeps with an offered code: flags, priority and group in one word. */
#define PT_TAR_VALUE_FLAGS_MASK 0xFFu
#define PT_TAR_VALUE_PRIORITY_SHIFT 8
#define PT_TAR_VALUE_PRIORITY_MASK 0xFFu
#define PT_TAR_VALUE_GROUP_SHIFT 16

#define PT_TAR_SERVICES 70
#define PT_TAR_SERVICES_PAYMENT_TYPE 48 /* int32 */
#define PT_TAR_SERVICES_CAPACITY 52     /* int32 entry capacity in; entries filled out */
#define PT_TAR_SERVICES_FIRST 56        /* int32 offset of the first entry */
#define PT_TAR_SERVICES_ENTRIES 60
#define PT_TAR_SERVICES_MAX 100
#define PT_TAR_SERVICES_SIZE (PT_TAR_SERVICES_ENTRIES + PT_TAR_SERVICES_MAX * PT_TAR_SERVICE_ENTRY_SIZE) /* 7660 */

/* ---------------------------------------------------------------------------------------------- */
/* 72: cost of a talk                                                                              */
/* ---------------------------------------------------------------------------------------------- */

/* The record names where its moment, duration and result lie (the *_AT fields); the plug-in always
 * sends the fixed offsets below. */
#define PT_TAR_COST 72
#define PT_TAR_COST_SERVICE_TYPE 48
#define PT_TAR_COST_SIDE_KIND 52                   /* int32: PT_TAR_SIDE_B or PT_TAR_SIDE_A */
#define PT_TAR_COST_NUMBER 56                      /* text 64: tariff number */
#define PT_TAR_COST_CODES 125                      /* text 1024 */
#define PT_TAR_COST_VALUE_1162 1162                /* int32, 1 */
#define PT_TAR_COST_VALUE_1166 1166                /* int32, 1 */
#define PT_TAR_COST_CHANNEL 1170                   /* int32, -1 */
#define PT_TAR_COST_MOMENT_AT 1174                 /* int32: offset of the moment */
#define PT_TAR_COST_DURATION_AT 1178               /* int32: offset of the duration */
#define PT_TAR_COST_RESULT_AT 1182                 /* int32: offset of the result */
#define PT_TAR_COST_MOMENT 1186                    /* date-time: the query moment */
#define PT_TAR_COST_DURATION 1194                  /* int32 seconds (a negative one is sent as 0) */
#define PT_TAR_COST_RESULT 1198                    /* int64 money: PT_TAR_UNKNOWN_COST in, the cost out */
#define PT_TAR_COST_SIZE (PT_TAR_COST_RESULT + 8u) /* 1206 */

/* ---------------------------------------------------------------------------------------------- */
/* 80: maximum duration for the money                                                              */
/* ---------------------------------------------------------------------------------------------- */

/* An item: 4 text 64 tariff number; 73 text 1024 service codes; 1102 int32 side kind; 1106 int32
 * channel. The side B item comes first. */
#define PT_TAR_DURATION_ITEM_NUMBER 4
#define PT_TAR_DURATION_ITEM_CODES 73
#define PT_TAR_DURATION_ITEM_SIDE_KIND 1102
#define PT_TAR_DURATION_ITEM_CHANNEL 1106
#define PT_TAR_DURATION_ITEM_SIZE (PT_TAR_DURATION_ITEM_CHANNEL + 4u) /* 1110 */

#define PT_TAR_DURATION 80
#define PT_TAR_DURATION_CONTEXT_LOW 48 /* int32: low half of the tarification context */
#define PT_TAR_DURATION_SERVICE_TYPE 52
#define PT_TAR_DURATION_MOMENT 56 /* date-time: the query moment */
#define PT_TAR_DURATION_ANSWER 64 /* int32 out: the maximum duration in seconds */
#define PT_TAR_DURATION_COUNT 72  /* int32: items written, 0 to PT_TAR_DURATION_MAX_ITEMS */
#define PT_TAR_DURATION_FIRST 76  /* int32: offset of the first item */
#define PT_TAR_DURATION_ITEMS 80
#define PT_TAR_DURATION_MAX_ITEMS 2
#define PT_TAR_DURATION_SIZE (PT_TAR_DURATION_ITEMS + PT_TAR_DURATION_MAX_ITEMS * PT_TAR_DURATION_ITEM_SIZE) /* 2300 \
                                                                                                              */

/* ---------------------------------------------------------------------------------------------- */
/* 301: the accounts the tarification knows                                                        */
/* ---------------------------------------------------------------------------------------------- */

/* An entry, 145 bytes: 4 int32 account id; 8 text 128 account name. */
#define PT_TAR_ACCOUNTS_ENTRY_SIZE 145u
#define PT_TAR_ACCOUNTS_ENTRY_ID 4
#define PT_TAR_ACCOUNTS_ENTRY_NAME 8

#define PT_TAR_ACCOUNTS 301
#define PT_TAR_ACCOUNTS_VALUE_48 48 /* int32, 3 */
#define PT_TAR_ACCOUNTS_CAPACITY 52 /* int32 entry capacity in; entries filled out */
#define PT_TAR_ACCOUNTS_FIRST 56    /* int32 offset of the first entry */
#define PT_TAR_ACCOUNTS_ENTRIES 60
#define PT_TAR_ACCOUNTS_MAX 3500
/* The record has room for one entry more than its capacity. */
#define PT_TAR_ACCOUNTS_SIZE \
  (PT_TAR_ACCOUNTS_ENTRIES + (PT_TAR_ACCOUNTS_MAX + 1) * PT_TAR_ACCOUNTS_ENTRY_SIZE) /* 507705 */

/* ---------------------------------------------------------------------------------------------- */
/* 20: open an account                                                                             */
/* ---------------------------------------------------------------------------------------------- */

/* The account block, offsets inside it: 0 int32 account id (-1: the name is not in the account
 * list); 16 text 80 and 101 text 80, two texts out; 186 text 256 the phone list out; 443 int32 0. */
#define PT_TAR_ACCOUNT_BLOCK_ID 0
#define PT_TAR_ACCOUNT_BLOCK_TEXT1 16
#define PT_TAR_ACCOUNT_BLOCK_TEXT2 101
#define PT_TAR_ACCOUNT_BLOCK_PHONES 186
#define PT_TAR_ACCOUNT_BLOCK_VALUE_443 443
#define PT_TAR_ACCOUNT_BLOCK_SIZE (PT_TAR_ACCOUNT_BLOCK_VALUE_443 + 4u) /* 447 */

#define PT_TAR_ACCOUNT_OPEN 20
#define PT_TAR_ACCOUNT_OPEN_MOMENT 48         /* date-time: now */
#define PT_TAR_ACCOUNT_OPEN_MODE 56           /* int32 mode bits: PT_TAR_ACCOUNT_VIEW_ONLY */
#define PT_TAR_ACCOUNT_OPEN_PAYMENT_TYPE 60   /* int32 */
#define PT_TAR_ACCOUNT_OPEN_BYTE_64 64        /* byte, 0 */
#define PT_TAR_ACCOUNT_OPEN_VALUE_97 97       /* int32, 0 */
#define PT_TAR_ACCOUNT_OPEN_VALUE_109 109     /* int32, 3 */
#define PT_TAR_ACCOUNT_OPEN_BLOCK_SIZE_AT 113 /* int32: PT_TAR_ACCOUNT_BLOCK_SIZE */
#define PT_TAR_ACCOUNT_OPEN_BLOCK_AT 117      /* int32: offset of the account block */
#define PT_TAR_ACCOUNT_OPEN_BLOCK 133
#define PT_TAR_ACCOUNT_OPEN_SIZE (PT_TAR_ACCOUNT_OPEN_BLOCK + PT_TAR_ACCOUNT_BLOCK_SIZE) /* 580 */

/* ---------------------------------------------------------------------------------------------- */
/* 73: transfer money to the open account (result code only)                                       */
/* ---------------------------------------------------------------------------------------------- */

#define PT_TAR_TRANSFER 73
#define PT_TAR_TRANSFER_SIZE 80u
#define PT_TAR_TRANSFER_AMOUNT 48   /* int64 money, negative for a withdrawal */
#define PT_TAR_TRANSFER_CURRENCY 56 /* int32 currency code */
#define PT_TAR_TRANSFER_MOMENT 72   /* date-time: now */

/* ---------------------------------------------------------------------------------------------- */
/* Fields that follow one another                                                                  */
/* ---------------------------------------------------------------------------------------------- */

PT_LAYOUT_CHECK(PT_TAR_SESSION_NUMBER == PT_TAR_SESSION_MOMENT + 8 + 4 + 4);
PT_LAYOUT_CHECK(PT_TAR_SESSION_CALL_TEXT == PT_TAR_SESSION_SETTING_4 + 4 + 4);
PT_LAYOUT_CHECK(PT_TAR_SESSION_ZONE == PT_TAR_SESSION_VALUE_178 + 4);
PT_LAYOUT_CHECK(PT_TAR_SIDE_OPEN_NUMBER == PT_TAR_SIDE_OPEN_MOMENT + 8);
PT_LAYOUT_CHECK(PT_TAR_SIDE_OPEN_ALLOWED == PT_TAR_SIDE_OPEN_CHANNEL + 5 * 4);
PT_LAYOUT_CHECK(PT_TAR_SIDE_UPDATE_PREVIOUS == PT_TAR_SIDE_UPDATE_FINAL + 1);
PT_LAYOUT_CHECK(PT_TAR_SIDE_UPDATE_CODES == PT_TAR_SIDE_UPDATE_PREVIOUS + 8);
PT_LAYOUT_CHECK(PT_TAR_SIDE_UPDATE_COST == PT_TAR_SIDE_UPDATE_ALLOWED + 8);
PT_LAYOUT_CHECK(PT_TAR_SIDE_UPDATE_KEPT3 == PT_TAR_SIDE_UPDATE_COST + 8);
PT_LAYOUT_CHECK(PT_TAR_SIDE_CLOSE_KEPT == PT_TAR_SIDE_CLOSE_COST + 8);
PT_LAYOUT_CHECK(PT_TAR_SIDE_CLOSE_CALL_END == PT_TAR_SIDE_CLOSE_CALL_START + 8);
PT_LAYOUT_CHECK(PT_TAR_SIDE_CLOSE_CALL_TIMING == PT_TAR_SIDE_CLOSE_CALL_END + 8);
PT_LAYOUT_CHECK(PT_TAR_SERVICE_ENTRY_SIZE == PT_TAR_SERVICE_ENTRY_NAME + PT_TAR_SERVICE_ENTRY_NAME_LENGTH + 4);
PT_LAYOUT_CHECK(PT_TAR_COST_MOMENT == PT_TAR_COST_RESULT_AT + 4);
PT_LAYOUT_CHECK(PT_TAR_COST_DURATION == PT_TAR_COST_MOMENT + 8);
PT_LAYOUT_CHECK(PT_TAR_COST_RESULT == PT_TAR_COST_DURATION + 4);
PT_LAYOUT_CHECK(PT_TAR_ACCOUNT_CURRENCY == PT_TAR_ACCOUNT_BALANCE + 8);
PT_LAYOUT_CHECK(PT_TAR_ACCOUNT_BLOCK_VALUE_443 ==
                PT_TAR_ACCOUNT_BLOCK_PHONES + PT_TEXT_FIELD(PT_TAR_ACCOUNT_PHONES_MAX));
PT_LAYOUT_CHECK(PT_TAR_TRANSFER_CURRENCY == PT_TAR_TRANSFER_AMOUNT + 8);

#endif /* PT_PP_TAR_RECORDS_H */

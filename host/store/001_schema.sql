-- The host's store. Texts are kept as the host uses them (code page 1251), so as BLOBs; money is an
-- INTEGER of ten-thousandths; date-times are REAL days since 30 December 1899, as the host passes them.
-- Rows of lists the host answers "in the order added" are read by rowid.

CREATE TABLE settings (number INTEGER PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE setting_texts (number INTEGER PRIMARY KEY, text BLOB NOT NULL);
CREATE TABLE channel_texts (
  channel INTEGER NOT NULL, attribute INTEGER NOT NULL, text BLOB NOT NULL,
  PRIMARY KEY (channel, attribute));
CREATE TABLE number_checks (number BLOB PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE error_texts (
  tar_kind INTEGER NOT NULL, code INTEGER NOT NULL, text BLOB NOT NULL,
  PRIMARY KEY (tar_kind, code));
CREATE TABLE print_templates (id INTEGER PRIMARY KEY, text BLOB NOT NULL);

CREATE TABLE places (
  code BLOB NOT NULL, names BLOB NOT NULL,
  detail1 BLOB NOT NULL, detail2 BLOB NOT NULL, detail3 BLOB NOT NULL, detail4 BLOB NOT NULL,
  value498 INTEGER NOT NULL, value502 INTEGER NOT NULL);
CREATE INDEX places_code ON places (code);
CREATE TABLE subscribers (
  name BLOB NOT NULL, phone BLOB NOT NULL, street BLOB NOT NULL, house BLOB NOT NULL, flat BLOB NOT NULL);
CREATE TABLE currencies (code INTEGER NOT NULL, name BLOB NOT NULL);
CREATE TABLE input_zones (code INTEGER NOT NULL, name BLOB NOT NULL);
CREATE TABLE number_forms (
  zone INTEGER NOT NULL, prefix BLOB NOT NULL,
  replacement1 BLOB NOT NULL, replacement2 BLOB NOT NULL, replacement3 BLOB NOT NULL);
CREATE TABLE number_info (number BLOB PRIMARY KEY, value INTEGER NOT NULL, text BLOB NOT NULL);

-- A prefix has one tariff (the first stored); its bands in the order given.
CREATE TABLE tariffs (prefix BLOB PRIMARY KEY, step INTEGER NOT NULL, connection INTEGER NOT NULL);
CREATE TABLE price_bands (
  prefix BLOB NOT NULL REFERENCES tariffs (prefix), position INTEGER NOT NULL,
  from_second INTEGER NOT NULL, per_minute INTEGER NOT NULL,
  PRIMARY KEY (prefix, position));
CREATE TABLE zones (prefix BLOB PRIMARY KEY, code INTEGER NOT NULL, known_prefix BLOB NOT NULL);
CREATE TABLE tar_services (
  payment_type INTEGER NOT NULL, service_group INTEGER NOT NULL, code BLOB NOT NULL,
  code_upper BLOB NOT NULL, name BLOB NOT NULL, priority INTEGER NOT NULL, flags INTEGER NOT NULL,
  price INTEGER NOT NULL);
CREATE INDEX tar_services_code ON tar_services (payment_type, code_upper);

CREATE TABLE accounts (
  id INTEGER PRIMARY KEY, position INTEGER NOT NULL, name BLOB NOT NULL, type INTEGER NOT NULL,
  currency INTEGER NOT NULL, balance INTEGER NOT NULL, credit_limit INTEGER NOT NULL,
  phones BLOB NOT NULL, text1 BLOB NOT NULL, text2 BLOB NOT NULL, blocked INTEGER NOT NULL,
  opening INTEGER NOT NULL);

CREATE TABLE operator_sessions (
  id INTEGER PRIMARY KEY, operator INTEGER NOT NULL, opened REAL NOT NULL, closed REAL NOT NULL);
CREATE TABLE orders (
  number INTEGER PRIMARY KEY, host_blank INTEGER NOT NULL, session INTEGER NOT NULL,
  stored_text BLOB NOT NULL, state INTEGER NOT NULL, opened REAL NOT NULL, saved REAL NOT NULL,
  amount_due INTEGER, change INTEGER);
CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO counters VALUES ('last_order', 0);
CREATE TABLE printed (
  id INTEGER PRIMARY KEY, order_number INTEGER NOT NULL, template_id INTEGER NOT NULL,
  text BLOB NOT NULL, time REAL NOT NULL);
CREATE INDEX printed_order ON printed (order_number);
-- kind: 1 deposit, 2 to the account, 3 from the account, 4 side charge, 5 refund.
CREATE TABLE money_journal (
  id INTEGER PRIMARY KEY, order_number INTEGER NOT NULL, kind INTEGER NOT NULL CHECK (kind BETWEEN 1 AND 5),
  account INTEGER NOT NULL, amount INTEGER NOT NULL, time REAL NOT NULL);
CREATE INDEX money_journal_order ON money_journal (order_number);

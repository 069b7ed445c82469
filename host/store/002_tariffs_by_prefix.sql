-- Every price reads a tariff and its bands by prefix: both tables are kept in prefix order (WITHOUT
-- ROWID), so that a lookup seeks one b-tree instead of an index and then the table. The bands follow
-- the parent they refer to, so the parent can be dropped and renamed without breaking the reference.
CREATE TABLE tariffs_by_prefix (
  prefix BLOB PRIMARY KEY, step INTEGER NOT NULL, connection INTEGER NOT NULL) WITHOUT ROWID;
INSERT INTO tariffs_by_prefix SELECT prefix, step, connection FROM tariffs;
CREATE TABLE price_bands_by_prefix (
  prefix BLOB NOT NULL REFERENCES tariffs_by_prefix (prefix), position INTEGER NOT NULL,
  from_second INTEGER NOT NULL, per_minute INTEGER NOT NULL,
  PRIMARY KEY (prefix, position)) WITHOUT ROWID;
INSERT INTO price_bands_by_prefix SELECT prefix, position, from_second, per_minute FROM price_bands;
DROP TABLE price_bands;
DROP TABLE tariffs;
ALTER TABLE tariffs_by_prefix RENAME TO tariffs;
ALTER TABLE price_bands_by_prefix RENAME TO price_bands;

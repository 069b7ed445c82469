-- The sides of talks the tarification is charging, each as its last update priced it: a host killed
-- during a talk closes and charges them when it starts again. side: 'A' or 'B'.
CREATE TABLE running_sides (
  service_id INTEGER PRIMARY KEY, order_number INTEGER NOT NULL, side BLOB NOT NULL, account INTEGER NOT NULL,
  duration INTEGER NOT NULL, cost INTEGER NOT NULL, moment REAL NOT NULL);

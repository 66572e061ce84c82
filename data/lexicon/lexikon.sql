-- Municipality lexicon: the schema of the database the build makes from the CSV files of
-- this folder (one file per table, the header row names the columns in this order; see
-- README.md here and docs/model.md, "Lexicon"). The rows come only from the CSV files.
--
-- Codes: region = the two digits of the region's statistical code (11 Praha ... 81
-- Moravskoslezský); district = 0..35 within its region, the last character of the
-- district's LAU 1 code read as a base-36 digit (CZ020A Praha-západ is 21/10).
-- statute: 0 obec or vojenský újezd, 1 městys, 2 město, 3 okresní město, 4 statutární or
-- hlavní město; statute_text is the register's own word for it (the only way to tell a
-- military district, which has no population).
-- price_code: the building-land price code of the valuation decree (1 Praha, 2 Brno and
-- Ostrava, 3 regional cities, 4-8 further towns, 11-81 surroundings, 0 none).
-- k5_class: the municipality's K5 class (0 Praha, Brno, Ostrava ... 4 other municipalities).
-- Dates are ISO texts; a population holds from its date until the next one.
-- name_key columns are not in the CSV files: the builder fills them with the name in the
-- program's upper case, so a search ignoring case is an index look-up.

CREATE TABLE meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

CREATE TABLE region (
    code INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);

CREATE TABLE district (
    region_code INTEGER NOT NULL REFERENCES region (code),
    code INTEGER NOT NULL CHECK (code BETWEEN 0 AND 35),
    name TEXT NOT NULL,
    PRIMARY KEY (region_code, code)
);

CREATE TABLE municipality (
    code INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    region_code INTEGER NOT NULL,
    district_code INTEGER NOT NULL,
    statute INTEGER NOT NULL DEFAULT 0,
    price_code INTEGER NOT NULL DEFAULT 0,
    k5_class INTEGER NOT NULL DEFAULT 4,
    statute_text TEXT NOT NULL,
    name_key TEXT NOT NULL DEFAULT '',
    FOREIGN KEY (region_code, district_code) REFERENCES district (region_code, code)
);

CREATE TABLE population (
    municipality_code INTEGER NOT NULL REFERENCES municipality (code),
    valid_from TEXT NOT NULL,
    inhabitants INTEGER NOT NULL,
    PRIMARY KEY (municipality_code, valid_from)
) WITHOUT ROWID;

CREATE TABLE territory (
    code INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    municipality_code INTEGER NOT NULL REFERENCES municipality (code),
    postcode INTEGER NOT NULL
);

-- A part of a municipality. postcode is the smallest of its postcodes (place_postcode
-- holds them all); territory_code is the cadastral territory the part is taken to lie in.
CREATE TABLE place (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    territory_code INTEGER NOT NULL REFERENCES territory (code),
    postcode INTEGER NOT NULL,
    municipality_code INTEGER NOT NULL REFERENCES municipality (code),
    name_key TEXT NOT NULL DEFAULT ''
);

CREATE TABLE place_postcode (
    place_id INTEGER NOT NULL REFERENCES place (id),
    postcode INTEGER NOT NULL,
    PRIMARY KEY (place_id, postcode)
) WITHOUT ROWID;

CREATE INDEX municipality_by_district ON municipality (region_code, district_code);
CREATE INDEX municipality_by_key ON municipality (name_key);
CREATE INDEX territory_by_municipality ON territory (municipality_code);
CREATE INDEX place_by_municipality ON place (municipality_code);
CREATE INDEX place_by_key ON place (name_key);

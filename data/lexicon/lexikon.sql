-- Municipality lexicon: regions, districts, municipalities, cadastral territories and
-- parts of municipalities, with populations by date. The program builds its database from
-- this script (docs/model.md, "Lexicon"). A complete register replaces the sample rows
-- below through the same schema; the sample is a hand-written selection of real
-- municipalities whose codes follow the public registers as far as known.
--
-- Codes: region = the two digits of the region's statistical code (11 Praha ... 81
-- Moravskoslezský), district = the last digit of the district's code within its region.
-- statute: 0 obec, 1 městys, 2 město, 3 okresní město, 4 statutární město.
-- price_code: the building-land price code of the valuation decree (1 Praha, 2 Brno and
-- Ostrava, 3 regional cities, 4-8 further towns, 11-81 surroundings, 0 none).
-- k5_class: the municipality's K5 class (0 Praha, Brno, Ostrava ... 4 other municipalities).
-- Dates are ISO texts; a population holds from its date until the next one.

CREATE TABLE region (
    code INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);

CREATE TABLE district (
    region_code INTEGER NOT NULL REFERENCES region (code),
    code INTEGER NOT NULL,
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
    FOREIGN KEY (region_code, district_code) REFERENCES district (region_code, code)
);

CREATE TABLE population (
    municipality_code INTEGER NOT NULL REFERENCES municipality (code),
    valid_from TEXT NOT NULL,
    inhabitants INTEGER NOT NULL,
    PRIMARY KEY (municipality_code, valid_from)
);

CREATE TABLE territory (
    code INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    municipality_code INTEGER NOT NULL REFERENCES municipality (code),
    postcode INTEGER NOT NULL
);

CREATE TABLE place (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    territory_code INTEGER NOT NULL REFERENCES territory (code),
    postcode INTEGER NOT NULL
);

CREATE INDEX territory_by_municipality ON territory (municipality_code);
CREATE INDEX place_by_territory ON place (territory_code);

INSERT INTO region (code, name) VALUES
    (11, 'Hlavní město Praha'),
    (21, 'Středočeský kraj'),
    (31, 'Jihočeský kraj'),
    (32, 'Plzeňský kraj'),
    (42, 'Ústecký kraj'),
    (52, 'Královéhradecký kraj'),
    (61, 'Kraj Vysočina'),
    (62, 'Jihomoravský kraj'),
    (71, 'Olomoucký kraj'),
    (81, 'Moravskoslezský kraj');

INSERT INTO district (region_code, code, name) VALUES
    (11, 0, 'Hlavní město Praha'),
    (21, 3, 'Kladno'),
    (21, 9, 'Praha-východ'),
    (31, 1, 'České Budějovice'),
    (31, 2, 'Český Krumlov'),
    (32, 3, 'Plzeň-město'),
    (42, 7, 'Ústí nad Labem'),
    (52, 1, 'Hradec Králové'),
    (61, 2, 'Jihlava'),
    (62, 2, 'Brno-město'),
    (62, 3, 'Brno-venkov'),
    (71, 2, 'Olomouc'),
    (81, 6, 'Ostrava-město');

INSERT INTO municipality (code, name, region_code, district_code, statute, price_code, k5_class) VALUES
    (554782, 'Praha', 11, 0, 4, 1, 0),
    (582786, 'Brno', 62, 2, 4, 2, 0),
    (554821, 'Ostrava', 81, 6, 4, 2, 0),
    (554791, 'Plzeň', 32, 3, 4, 3, 1),
    (544256, 'České Budějovice', 31, 1, 4, 3, 1),
    (569810, 'Hradec Králové', 52, 1, 4, 3, 1),
    (500496, 'Olomouc', 71, 2, 4, 3, 1),
    (554804, 'Ústí nad Labem', 42, 7, 4, 3, 1),
    (586846, 'Jihlava', 61, 2, 4, 3, 1),
    (532053, 'Kladno', 21, 3, 4, 4, 1),
    (545392, 'Český Krumlov', 31, 2, 3, 6, 2),
    (538728, 'Říčany', 21, 9, 2, 11, 3),
    (583341, 'Kuřim', 62, 3, 2, 21, 3),
    (583481, 'Moravany', 62, 3, 0, 21, 4);

INSERT INTO population (municipality_code, valid_from, inhabitants) VALUES
    (554782, '2020-01-01', 1335084), (554782, '2023-01-01', 1357326),
    (582786, '2020-01-01', 382405), (582786, '2023-01-01', 396778),
    (554821, '2020-01-01', 287968), (554821, '2023-01-01', 284765),
    (554791, '2020-01-01', 174842), (554791, '2023-01-01', 185599),
    (544256, '2020-01-01', 94463), (544256, '2023-01-01', 97013),
    (569810, '2020-01-01', 92939), (569810, '2023-01-01', 93906),
    (500496, '2020-01-01', 100514), (500496, '2023-01-01', 102293),
    (554804, '2020-01-01', 92716), (554804, '2023-01-01', 92984),
    (586846, '2020-01-01', 51216), (586846, '2023-01-01', 53921),
    (532053, '2020-01-01', 69337), (532053, '2023-01-01', 68660),
    (545392, '2020-01-01', 13056), (545392, '2023-01-01', 12955),
    (538728, '2020-01-01', 16058), (538728, '2023-01-01', 16732),
    (583341, '2020-01-01', 11017), (583341, '2023-01-01', 11423),
    (583481, '2020-01-01', 3018), (583481, '2023-01-01', 3207);

INSERT INTO territory (code, name, municipality_code, postcode) VALUES
    (727024, 'Staré Město', 554782, 11000),
    (727181, 'Nové Město', 554782, 11000),
    (727415, 'Vinohrady', 554782, 12000),
    (729051, 'Smíchov', 554782, 15000),
    (610003, 'Město Brno', 582786, 60200),
    (611263, 'Veveří', 582786, 60200),
    (610704, 'Zábrdovice', 582786, 61500),
    (713520, 'Moravská Ostrava', 554821, 70200),
    (714828, 'Poruba', 554821, 70800),
    (721981, 'Plzeň', 554791, 30100),
    (622036, 'České Budějovice 1', 544256, 37001),
    (646873, 'Hradec Králové', 569810, 50002),
    (710504, 'Olomouc-město', 500496, 77900),
    (774863, 'Ústí nad Labem', 554804, 40001),
    (663808, 'Jihlava', 586846, 58601),
    (663981, 'Kladno', 532053, 27201),
    (622729, 'Český Krumlov', 545392, 38101),
    (744603, 'Říčany u Prahy', 538728, 25101),
    (678341, 'Kuřim', 583341, 66434),
    (698440, 'Moravany u Brna', 583481, 66448);

INSERT INTO place (id, name, territory_code, postcode) VALUES
    (1, 'Staré Město', 727024, 11000),
    (2, 'Nové Město', 727181, 11000),
    (3, 'Vinohrady', 727415, 12000),
    (4, 'Smíchov', 729051, 15000),
    (5, 'Brno-město', 610003, 60200),
    (6, 'Veveří', 611263, 60200),
    (7, 'Zábrdovice', 610704, 61500),
    (8, 'Moravská Ostrava', 713520, 70200),
    (9, 'Poruba', 714828, 70800),
    (10, 'Plzeň', 721981, 30100),
    (11, 'České Budějovice 1', 622036, 37001),
    (12, 'Hradec Králové', 646873, 50002),
    (13, 'Olomouc', 710504, 77900),
    (14, 'Ústí nad Labem-centrum', 774863, 40001),
    (15, 'Jihlava', 663808, 58601),
    (16, 'Kladno', 663981, 27201),
    (17, 'Vnitřní Město', 622729, 38101),
    (18, 'Říčany', 744603, 25101),
    (19, 'Kuřim', 678341, 66434),
    (20, 'Moravany', 698440, 66448);

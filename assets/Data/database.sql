-- The read-only database shipped with inkfrog. The build turns this file into database.db
-- with the sqlite3 command; the game copies it into the player's data folder and opens it
-- read-only. Raise meta.version together with the game's databaseVersion when it changes.

CREATE TABLE meta (
    version INTEGER NOT NULL
);
INSERT INTO meta (version) VALUES (1);

-- Short lines shown while the game loads.
CREATE TABLE tips (
    id   INTEGER PRIMARY KEY,
    text TEXT NOT NULL
);
INSERT INTO tips (id, text) VALUES
    (1, 'Short lines save ink. Save ink for more stars.'),
    (2, 'A line becomes solid the moment you lift your finger.'),
    (3, 'Keep your lines away from the frog''s mouth!'),
    (4, 'Stuck? A hint shows you the strokes that solve the level.'),
    (5, 'Every frog must be full at the same moment to win.'),
    (6, 'A ramp can guide the candy around an obstacle.'),
    (7, 'Three stars on a level can earn you a free prize.'),
    (8, 'New pencils change the colour of your ink.');

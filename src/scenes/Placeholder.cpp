// Keeps the game library non-empty until the scenes land.

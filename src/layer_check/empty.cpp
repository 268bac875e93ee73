// The layer checks link whole archives; this unit only gives each check a source.

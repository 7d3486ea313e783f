namespace zv { void ShowStartChooser(); }

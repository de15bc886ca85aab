# Sprites, colour layers, labels, menus and text fields: logic headless, drawing off-screen.
vesu_test(test_scene DIRS engine/scene DEPS vesu_engine vesu_testsupport)

# Render-to-texture, the vertex grid, transitions and particles, drawn off-screen.
vesu_test(test_render DIRS engine/render engine/particles DEPS vesu_engine vesu_testsupport)

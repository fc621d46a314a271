"""Frames shown a part at a time in an X11 window (tests/platform/x11_present_test.cpp), in
Xvfb with openbox: what changed sent alone gives the window the pixels of the frame sent whole."""

X11_PRESENT = "tests/platform/x11_present_test"


def test_parts_sent_give_the_whole_frames_pixels(x_server, run, build, build_targets):
    build_targets("x11_present_test")
    server = x_server(1024, 768)
    program = run([build / X11_PRESENT], env=server.env(SDL_VIDEODRIVER="x11"))
    assert program.wait(timeout=300) == 0, program.stdout

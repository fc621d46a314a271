"""A new user's first commands: --color is taken as --colour, a misspelt option is refused
naming the real one, and a frame size written as one word is refused with the two values to
give, each refusal with exit code 2 before any window."""

import pytest


def test_color_is_colour(x_server, drizel):
    server = x_server(640, 480)
    program = drizel(server, "--no-welcome", "--color", "red")
    server.wait_for_glyphs("R")
    assert program.running()


@pytest.mark.parametrize("args, named", [
    (["--colur", "red"], '(did you mean --colour?)'),
    (["800x600"], "drizel 800 600"),
])
def test_a_near_miss_is_refused_with_what_to_write(x_server, drizel, args, named):
    server = x_server(640, 480)
    program = drizel(server, *args)
    assert program.wait() == 2
    assert named in program.stderr
    assert not server.windows_titled("Brightpane Drizel")

"""The back-end contract (tests/platform/back_end_contract.h) on the SDL back end, in Xvfb with
openbox: the suite that the unit tests run on the headless and browser back ends."""

import pytest

SDL_CONTRACT = "tests/platform/sdl_contract_test"


@pytest.fixture
def sdl_contract(build, build_targets):
    build_targets("sdl_contract_test")
    return build / SDL_CONTRACT


def test_the_sdl_back_end_keeps_the_contract(x_server, run, sdl_contract):
    server = x_server(1024, 768)
    program = run([sdl_contract], env=server.env(SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy"))
    assert program.wait(timeout=300) == 0, program.stdout

"""Open-loop drives of the football scene from its start pose, shared by the penalty checks."""
from checklib import events

# Straight at the ball: the first push meets the keeper at the far end of his sweep.
GOAL_PUSH = "at 6 down forward\nat 9 up forward\n"


def out_push(t0, left=0.7, right=1.2):
    """Left, then right, so the vehicle's corner glances the ball out beside the goal."""
    return (f"at {t0:.2f} down forward\nat {t0:.2f} down left\nat {t0 + left:.2f} up left\n"
            f"at {t0 + left:.2f} down right\nat {t0 + left + right:.2f} up right\nat {t0 + 4:.2f} up forward\n")


def near(trace, obj, rt):
    """The watched position of `obj` closest to run time `rt`."""
    return min(events(trace, "pos", object=obj), key=lambda e: abs(e["rt"] - rt))


def enters(trace, volume):
    return events(trace, "trigger", object="Pelota", other=volume, phase="enter")

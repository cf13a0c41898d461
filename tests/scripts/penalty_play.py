"""Open-loop drives of the football scene from its start pose, shared by the penalty checks."""
from checklib import events


def goal_push(t0=6):
    """Straight at the ball: started 6 s into the scene, it meets the keeper at the far end of
    his sweep."""
    return f"at {t0:.3f} down forward\nat {t0 + 3:.3f} up forward\n"


def saved_push(t0):
    """Straight at the ball again once the keeper is back in front of the goal: the vehicle pushes
    the ball into him and it goes out over the goal. Square contacts all the way, so the outcome
    does not hang on the frame time."""
    return f"at {t0:.3f} down forward\nat {t0 + 4:.3f} up forward\n"


def out_push(t0, left=0.7, right=1.6):
    """Left, then right, so the vehicle's corner glances the ball out beside the goal. The turn
    right sits in the middle of the turns that send it out (1.4 to 1.8 s) on x86-64 and arm64
    alike; at 1.2 s the ball met the right post and stayed in its net under arm64's fused
    multiply-adds."""
    return (f"at {t0:.3f} down forward\nat {t0:.3f} down left\nat {t0 + left:.3f} up left\n"
            f"at {t0 + left:.3f} down right\nat {t0 + left + right:.3f} up right\nat {t0 + 4:.3f} up forward\n")


def near(trace, obj, rt):
    """The watched position of `obj` closest to run time `rt`."""
    return min(events(trace, "pos", object=obj), key=lambda e: abs(e["rt"] - rt))


def enters(trace, volume):
    return events(trace, "trigger", object="Pelota", other=volume, phase="enter")

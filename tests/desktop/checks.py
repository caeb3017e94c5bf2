"""The findings of one desktop test: each failed check is printed at once
and kept, and the test's exit status says whether any failed."""

failures = []


def check(condition, message):
    """Records a failure when the condition does not hold; returns it."""
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    return condition


def exit_status():
    """Prints the outcome as ctest reads it and returns the exit status."""
    print("1 passed, 0 failed" if not failures else "0 passed, 1 failed", flush=True)
    return 1 if failures else 0

"""Texts the game shows, as the desktop tests look for them."""

# The command buttons' names, in button order.
COMMAND_NAMES = ["開墾", "町造", "兵雇", "訓練", "鉄砲", "米購", "領視", "パス"]
# The seasons' characters.
SEASONS = "春夏秋冬"

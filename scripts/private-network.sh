#!/bin/sh
# Runs a command in a network namespace of its own with only a loopback, so
# tests that bind the game's fixed ports can run side by side.
PATH=$PATH:/usr/sbin:/sbin exec unshare -rn sh -c 'ip link set lo up && exec "$@"' private-network "$@"

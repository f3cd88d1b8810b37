# SPDX-License-Identifier: MIT
# The flags most likely to change floating-point results: contraction into fused multiply-adds,
# fast-math, and (where the build runs on this CPU) tuning for it. Sourced by the checks.
hostile_flags="-O3 -ffp-contract=fast -ffast-math"
native_flags="-march=native"

# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""Skyway Stunts art build: every model, material and texture of assets/models, from parameters."""

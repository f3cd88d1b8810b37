# SPDX-License-Identifier: MIT
# Types of the package golden_min; the documentation is in golden_min/__init__.py.
from typing import (Any, Callable, Iterator, Literal, Mapping, Optional, Sequence,
                    SupportsFloat, Tuple)

import numpy as np
import numpy.typing as npt

__version__: str
METHODS: Tuple[str, ...]
ENDINGS: Tuple[str, ...]

_Method = Literal["golden_section", "interpolating"]
_Number = SupportsFloat

class MinimizeResult(dict[str, Any]):
    x: Any
    fun: Any
    nfev: Any
    nit: Any
    success: Any
    # 0 tolerance_reached, 1 resolution_limit, 2 evaluation_limit, 3 not_a_bracket,
    # 4 invalid_options, 5 in_progress, 6 stopped, 7 nothing_found, 8 flat_values,
    # 9 lipschitz_exceeded: ENDINGS[status]
    status: Any
    message: str
    lower: Any
    upper: Any
    best_x: Any
    best_value: Any
    evaluations: Any
    certified: Any
    certified_gap: Any
    ending: Any
    def __getattr__(self, name: str) -> Any: ...

_ScipyMethod = Literal["brent", "golden", "bounded"]

def minimize_scalar(
    fun: Callable[..., Any],
    bracket: Optional[Sequence[float]] = ...,
    bounds: Any = ...,
    args: Any = ...,
    method: Optional[str | Callable[..., Any]] = ...,
    tol: Optional[float] = ...,
    options: Optional[Mapping[str, Any]] = ...,
    *,
    xatol: Optional[float] = ...,
    xrtol: Optional[float] = ...,
    maxfev: Optional[int] = ...,
) -> MinimizeResult: ...

def scipy_method(
    fun: Callable[..., Any],
    args: Any = ...,
    bounds: Any = ...,
    bracket: Optional[Sequence[float]] = ...,
    tol: Optional[float] = ...,
    method: str = ...,
    **options: Any,
) -> Any: ...

def bracket_minimum(
    f: Callable[..., Any],
    xm0: npt.ArrayLike,
    *,
    xl0: Optional[npt.ArrayLike] = ...,
    xr0: Optional[npt.ArrayLike] = ...,
    xmin: Optional[npt.ArrayLike] = ...,
    xmax: Optional[npt.ArrayLike] = ...,
    factor: Optional[npt.ArrayLike] = ...,
    args: Tuple[Any, ...] = ...,
    maxiter: int = ...,
) -> MinimizeResult: ...

class Search:
    def __init__(
        self,
        fun: Callable[..., _Number],
        bounds: Tuple[float, float] | Sequence[float],
        args: Tuple[Any, ...] = ...,
        method: _Method = ...,
        xatol: float = ...,
        xrtol: float = ...,
        maxfev: Optional[int] = ...,
        lipschitz: Optional[float] = ...,
        reliability: Optional[float] = ...,
    ) -> None: ...
    def step(self) -> bool: ...
    def __iter__(self) -> Iterator["Search"]: ...
    @property
    def lower(self) -> float: ...
    @property
    def upper(self) -> float: ...
    @property
    def x1(self) -> float: ...
    @property
    def x2(self) -> float: ...
    @property
    def f1(self) -> float: ...
    @property
    def f2(self) -> float: ...
    @property
    def evaluations(self) -> int: ...
    @property
    def iterations(self) -> int: ...
    @property
    def ended(self) -> bool: ...
    def result(self) -> MinimizeResult: ...

class AskTell:
    def __init__(
        self,
        bounds: Tuple[float, float] | Sequence[float],
        method: _Method = ...,
        xatol: float = ...,
        xrtol: float = ...,
        maxfev: Optional[int] = ...,
        lipschitz: Optional[float] = ...,
        reliability: Optional[float] = ...,
    ) -> None: ...
    def ask(self) -> float: ...
    def tell(self, value: _Number) -> bool: ...
    @property
    def ended(self) -> bool: ...
    def result(self) -> MinimizeResult: ...

def minimize_many(
    fun: Callable[..., npt.ArrayLike],
    lower: npt.ArrayLike,
    upper: npt.ArrayLike,
    args: Tuple[npt.ArrayLike, ...] = ...,
    method: _Method = ...,
    xatol: float = ...,
    xrtol: float = ...,
    maxfev: Optional[int] = ...,
    block_size: Optional[int] = ...,
    lipschitz: Optional[float] = ...,
    reliability: Optional[float] = ...,
) -> MinimizeResult: ...

// SPDX-License-Identifier: MIT
// golden_min._core: the library's searches for Python objectives. The package golden_min (its
// __init__.py) checks the arguments and shapes the results; this module runs the searches and
// calls the objective straight through the C API, one evaluation at a time or in batches.
//
// Errors: a Python call that fails leaves its exception set; py::error_already_set carries that
// very exception object through the library (which passes exceptions on and keeps nothing) back
// to pybind11, which sets it again for the caller. Signals (Ctrl-C) are checked after every
// evaluation, so that an objective the interpreter never interrupts (a C function such as
// math.cos) still lets a KeyboardInterrupt stop the search.
#include "golden_section_min.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// -- values --------------------------------------------------------------------------------

// The types a value may have besides float and int, looked up once, when first needed.
struct numpy_types {
    py::object ndarray;
    py::object floating;
    py::object integer;
};

const numpy_types& numpy()
{
    // Deliberately never destroyed: the interpreter may be gone by then.
    static const numpy_types* const types = [] {
        const py::module_ np = py::module_::import("numpy");
        return new numpy_types{np.attr("ndarray"), np.attr("floating"), np.attr("integer")};
    }();
    return *types;
}

[[noreturn]] void throw_not_a_number(PyObject* value, const char* what)
{
    const py::handle shown(value);
    const auto text = py::repr(shown).cast<std::string>();
    PyErr_Format(PyExc_TypeError, "%s returned %s (%s), not a number", what, text.c_str(),
                 Py_TYPE(value)->tp_name);
    throw py::error_already_set();
}

bool is_instance(PyObject* value, const py::object& type)
{
    const int answer = PyObject_IsInstance(value, type.ptr());
    if (answer < 0) {
        throw py::error_already_set();
    }
    return answer == 1;
}

// A real number of NumPy's: a floating or integer scalar, or a 0-d array of such a dtype.
bool is_numpy_real(PyObject* value)
{
    const numpy_types& np = numpy();
    if (is_instance(value, np.floating) || is_instance(value, np.integer)) {
        return true;
    }
    if (!is_instance(value, np.ndarray)) {
        return false;
    }
    const auto array = py::reinterpret_borrow<py::array>(value);
    const char kind = array.dtype().kind();
    return array.ndim() == 0 && (kind == 'f' || kind == 'i' || kind == 'u');
}

// The double that a value stands for: a float (NumPy's float64 is one), an int, or a NumPy
// real; bool is refused (an objective that returns a comparison is a mistake, not a 0 or 1), as
// are complex numbers, strings, None and arrays of more than one element. Takes the reference.
double to_double(PyObject* value, const char* what)
{
    const auto owned = py::reinterpret_steal<py::object>(value);
    if (PyFloat_Check(value)) {
        return PyFloat_AS_DOUBLE(value);
    }
    if (PyLong_Check(value) && !PyBool_Check(value)) {
        const double converted = PyLong_AsDouble(value);  // OverflowError beyond the doubles
        if (converted == -1.0 && PyErr_Occurred() != nullptr) {
            throw py::error_already_set();
        }
        return converted;
    }
    if (!is_numpy_real(value)) {
        throw_not_a_number(value, what);
    }
    const double converted = PyFloat_AsDouble(value);
    if (converted == -1.0 && PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    return converted;
}

void check_signals()
{
    if (PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
    }
}

// -- options and results -------------------------------------------------------------------

golden_min::options make_options(double xatol, double xrtol, int maxfev, int method,
                                 double lipschitz, double reliability)
{
    golden_min::options o;
    o.absolute_tolerance = xatol;
    o.relative_tolerance = xrtol;
    o.max_evaluations = maxfev;
    o.method = static_cast<golden_min::method>(method);
    o.lipschitz = lipschitz;
    o.reliability = reliability;
    return o;
}

// f(x) where the search evaluated x (it says so), none where it did not.
std::optional<double> value_at_x(const golden_min::result& r)
{
    return r.x_evaluated != 0 ? std::optional<double>(r.value) : std::nullopt;
}

// The result's fields by this library's names, with fun (the value at x, None where x was not
// evaluated) and nfev (every call of the objective). certified_gap is the library's: NaN where
// certified is 0.
py::dict to_dict(const golden_min::result& r, std::optional<double> fun, int nfev)
{
    py::dict d;
    d["x"] = r.x;
    d["lower"] = r.lower;
    d["upper"] = r.upper;
    d["best_x"] = r.best_x;
    d["best_value"] = r.best_value;
    d["evaluations"] = r.evaluations;
    d["iterations"] = r.iterations;
    d["status"] = static_cast<int>(r.how);
    d["ending"] = golden_min::to_string(r.how);
    d["fun"] = fun ? py::object(py::float_(*fun)) : py::object(py::none());
    d["nfev"] = nfev;
    d["certified"] = r.certified;
    d["certified_gap"] = r.certified_gap;
    return d;
}

// -- one call at a time --------------------------------------------------------------------

// A Search or an AskTell takes one call at a time. A call runs Python code (the objective, the
// conversion of a value told), which may call the same object again, or let another thread run
// that does; the library's state, and the objective's binding, belong to the call under way.
// The flag is tested and set with the GIL held, so no two threads find it clear; the call that
// finds it set raises RuntimeError having changed nothing. Reading (the fields, outcome()) takes
// no turn: it runs no Python code before it has copied what it shows, the search as of its last
// complete step.
class one_call_at_a_time {
public:
    one_call_at_a_time(bool& busy, const char* type) : busy_(busy)
    {
        if (busy_) {
            throw std::runtime_error(
                std::string("this ") + type +
                " is already in a call: it was called again (by the code "
                "that call runs, or another thread) before that call was over");
        }
        busy_ = true;
    }
    ~one_call_at_a_time() { busy_ = false; }
    one_call_at_a_time(const one_call_at_a_time&) = delete;
    one_call_at_a_time& operator=(const one_call_at_a_time&) = delete;
    one_call_at_a_time(one_call_at_a_time&&) = delete;
    one_call_at_a_time& operator=(one_call_at_a_time&&) = delete;

private:
    bool& busy_;
};

// -- one objective, called as fun(x, *args) ------------------------------------------------

class scalar_objective {
public:
    // The callable and the arguments are borrowed: the caller holds them while the search runs.
    void bind(PyObject* fun, PyObject* args)
    {
        fun_ = fun;
        const Py_ssize_t n = PyTuple_GET_SIZE(args);
        arguments_.assign(static_cast<std::size_t>(n) + 1, nullptr);
        for (Py_ssize_t i = 0; i < n; ++i) {
            arguments_[static_cast<std::size_t>(i) + 1] = PyTuple_GET_ITEM(args, i);
        }
    }
    void unbind()
    {
        fun_ = nullptr;
        arguments_.clear();
    }

    double operator()(double x)
    {
        if (fun_ == nullptr) {
            throw py::value_error("the search's objective is gone");
        }
        PyObject* point = PyFloat_FromDouble(x);
        if (point == nullptr) {
            throw py::error_already_set();
        }
        arguments_[0] = point;
        PyObject* value = PyObject_Vectorcall(fun_, arguments_.data(), arguments_.size(), nullptr);
        arguments_[0] = nullptr;
        Py_DECREF(point);
        if (value == nullptr) {
            throw py::error_already_set();
        }
        const double v = to_double(value, "objective");
        check_signals();
        return v;
    }

private:
    PyObject* fun_ = nullptr;
    std::vector<PyObject*> arguments_;
};

// Binds the objective for the length of one call into the library.
class bound_objective {
public:
    bound_objective(scalar_objective& f, const py::object& fun, const py::tuple& args) : f_(f)
    {
        f_.bind(fun.ptr(), args.ptr());
    }
    ~bound_objective() { f_.unbind(); }
    bound_objective(const bound_objective&) = delete;
    bound_objective& operator=(const bound_objective&) = delete;
    bound_objective(bound_objective&&) = delete;
    bound_objective& operator=(bound_objective&&) = delete;

private:
    scalar_objective& f_;
};

golden_min::options valid_options(double xatol, double xrtol, int maxfev, int method,
                                  double lipschitz, double reliability)
{
    const golden_min::options o =
        make_options(xatol, xrtol, maxfev, method, lipschitz, reliability);
    if (!golden_min::valid(o)) {
        throw py::value_error("invalid options");
    }
    return o;
}

py::dict minimize(const py::object& fun, double a, double b, const py::tuple& args, double xatol,
                  double xrtol, int maxfev, int method, double lipschitz, double reliability)
{
    const golden_min::options settings =
        valid_options(xatol, xrtol, maxfev, method, lipschitz, reliability);
    scalar_objective f;
    const bound_objective bound(f, fun, args);
    const golden_min::result r = golden_min::minimize(a, b, f, settings);
    // fun is f(x): the value already had where x was evaluated, one call more where not.
    std::optional<double> at_x = value_at_x(r);
    int nfev = r.evaluations;
    if (!at_x) {
        at_x = f(r.x);
        ++nfev;
    }
    return to_dict(r, at_x, nfev);
}

// -- step by step --------------------------------------------------------------------------

// Room for the global method's trials, which the search below keeps for its life (none for the
// other methods).
std::vector<double> room_for(int method)
{
    return std::vector<double>(
        method == static_cast<int>(golden_min::method::global) ? golden_min::global_room : 0);
}

double* room_of(std::vector<double>& room) { return room.empty() ? nullptr : room.data(); }

// golden_min::search, for an objective that the Python side passes in with every call: this
// object holds no reference to Python objects, so it can be part of no reference cycle.
class python_search {
public:
    python_search(double a, double b, const py::object& fun, const py::tuple& args, double xatol,
                  double xrtol, int maxfev, int method, double lipschitz, double reliability)
        : room_(room_for(method)),
          search_(start(a, b, fun, args,
                        valid_options(xatol, xrtol, maxfev, method, lipschitz, reliability)))
    {
    }

    bool step(const py::object& fun, const py::tuple& args)
    {
        const one_call_at_a_time turn(busy_, "Search");
        const bound_objective bound(objective_, fun, args);
        return search_.step();
    }

    [[nodiscard]] const golden_min::search& state() const { return search_; }

    [[nodiscard]] py::dict outcome() const
    {
        const golden_min::result r = search_.outcome();
        return to_dict(r, value_at_x(r), r.evaluations);
    }

private:
    golden_min::search start(double a, double b, const py::object& fun, const py::tuple& args,
                             const golden_min::options& settings)
    {
        const bound_objective bound(objective_, fun, args);
        return {a, b, objective_, settings, room_of(room_)};
    }

    scalar_objective objective_;  // before search_, which refers to it
    std::vector<double> room_;    // and the room of its trials
    golden_min::search search_;
    bool busy_ = false;
};

// -- asking and telling --------------------------------------------------------------------

class python_ask_tell {
public:
    python_ask_tell(double a, double b, double xatol, double xrtol, int maxfev, int method,
                    double lipschitz, double reliability)
        : room_(room_for(method)),
          search_(a, b, valid_options(xatol, xrtol, maxfev, method, lipschitz, reliability),
                  room_of(room_))
    {
    }

    double ask()
    {
        const one_call_at_a_time turn(busy_, "AskTell");
        return search_.ask();
    }

    // Out of turn (before ask(), twice for one, after the end) the search refuses the value.
    bool tell(const py::handle& value)
    {
        const one_call_at_a_time turn(busy_, "AskTell");
        const double v = to_double(value.inc_ref().ptr(), "tell() was given a value that");
        return search_.tell(v);
    }

    [[nodiscard]] bool ended() const { return search_.ended(); }

    [[nodiscard]] py::dict outcome() const
    {
        const golden_min::result r = search_.outcome();
        return to_dict(r, value_at_x(r), r.evaluations);
    }

private:
    std::vector<double> room_;  // the room of its trials, before search_
    golden_min::ask_tell search_;
    bool busy_ = false;
};

// -- many at once --------------------------------------------------------------------------

// The batch objective: call(indices, points) returns a float64 array of the points' values
// (the Python side cuts the arguments to the indices and checks what the objective returned).
// The index array is the Python side's alone and is reused from round to round, as a view of
// one array; the points go to the objective, which may keep them, and are a new array each
// round. It is called with the GIL released (the library's work between rounds, a long time
// for many problems, lets other threads run), and takes it for the round.
class batch_objective {
public:
    batch_objective(py::object call, std::size_t n)
        : call_(std::move(call)), problems_(static_cast<py::ssize_t>(n))
    {
    }

    void operator()(const std::size_t* indices, const double* points, double* values,
                    std::size_t count)
    {
        const py::gil_scoped_acquire held;
        const auto size = static_cast<py::ssize_t>(count);
        py::ssize_t* problem = problems_.mutable_data();
        for (std::size_t i = 0; i < count; ++i) {
            problem[i] = static_cast<py::ssize_t>(indices[i]);
        }
        const py::array_t<py::ssize_t> these({size}, {py::ssize_t{sizeof(py::ssize_t)}}, problem,
                                             problems_);
        py::array_t<double> at(size);
        std::memcpy(at.mutable_data(), points, count * sizeof(double));
        const py::object returned = call_(these, at);
        const auto got = py::array_t<double, py::array::c_style>::ensure(returned);
        if (!got || got.ndim() != 1 || got.shape(0) != size) {
            throw py::value_error("the batch objective's values do not match its points");
        }
        std::memcpy(values, got.data(), count * sizeof(double));
        check_signals();
    }

private:
    py::object call_;
    py::array_t<py::ssize_t> problems_;
};

// The result arrays, filled in one pass over the results.
class many_fields {
public:
    explicit many_fields(std::size_t n)
        : x_(size(n)), lower_(size(n)), upper_(size(n)), best_x_(size(n)), best_value_(size(n)),
          fun_(size(n)), certified_gap_(size(n)), evaluations_(size(n)), iterations_(size(n)),
          status_(size(n)), nfev_(size(n)), certified_(size(n))
    {
        doubles_ = {x_.mutable_data(),
                    lower_.mutable_data(),
                    upper_.mutable_data(),
                    best_x_.mutable_data(),
                    best_value_.mutable_data(),
                    fun_.mutable_data(),
                    certified_gap_.mutable_data()};
        ints_ = {evaluations_.mutable_data(), iterations_.mutable_data(), status_.mutable_data(),
                 nfev_.mutable_data(), certified_.mutable_data()};
    }

    // All but fun, whose value comes apart; nfev counts the search's evaluations.
    void set(std::size_t i, const golden_min::result& r)
    {
        doubles_[0][i] = r.x;
        doubles_[1][i] = r.lower;
        doubles_[2][i] = r.upper;
        doubles_[3][i] = r.best_x;
        doubles_[4][i] = r.best_value;
        ints_[0][i] = r.evaluations;
        ints_[1][i] = r.iterations;
        ints_[2][i] = static_cast<int>(r.how);
        ints_[3][i] = r.evaluations;
        ints_[4][i] = r.certified;
        doubles_[6][i] = r.certified_gap;
    }
    void set_fun(std::size_t i, double value) { doubles_[5][i] = value; }
    void count_call_for_fun(std::size_t i) { ++ints_[3][i]; }

    [[nodiscard]] py::dict as_dict() const
    {
        py::dict d;
        d["x"] = x_;
        d["lower"] = lower_;
        d["upper"] = upper_;
        d["best_x"] = best_x_;
        d["best_value"] = best_value_;
        d["evaluations"] = evaluations_;
        d["iterations"] = iterations_;
        d["status"] = status_;
        d["fun"] = fun_;
        d["nfev"] = nfev_;
        d["certified"] = certified_;
        d["certified_gap"] = certified_gap_;
        return d;
    }

private:
    static py::ssize_t size(std::size_t n) { return static_cast<py::ssize_t>(n); }

    py::array_t<double> x_, lower_, upper_, best_x_, best_value_, fun_, certified_gap_;
    py::array_t<int> evaluations_, iterations_, status_, nfev_, certified_;
    std::array<double*, 7> doubles_{};
    std::array<int*, 5> ints_{};
};

py::dict minimize_many(const py::object& call, const py::array_t<double, py::array::c_style>& lower,
                       const py::array_t<double, py::array::c_style>& upper, double xatol,
                       double xrtol, int maxfev, int method, double lipschitz, double reliability,
                       std::size_t block_size)
{
    const auto n = static_cast<std::size_t>(lower.size());
    if (static_cast<std::size_t>(upper.size()) != n) {
        throw py::value_error("lower and upper differ in size");
    }
    const golden_min::options settings =
        valid_options(xatol, xrtol, maxfev, method, lipschitz, reliability);
    // Every field is written by minimize_many, so the results are not value-initialized.
    const std::unique_ptr<golden_min::result[]> results(new golden_min::result[n]);
    batch_objective f(call, n);
    {
        // The ends are read with the GIL released: the arrays are held by this call, and a
        // thread that writes into them meanwhile races, as with any NumPy function that
        // releases it.
        const py::gil_scoped_release released;
        golden_min::minimize_many(n, lower.data(), upper.data(), f, results.get(), settings,
                                  block_size);
    }

    // fun is f(x): where x was not evaluated, batch calls more for those problems, block_size
    // at a time.
    many_fields fields(n);
    std::vector<std::size_t> unevaluated;
    std::vector<double> points;
    for (std::size_t i = 0; i < n; ++i) {
        fields.set(i, results[i]);
        const std::optional<double> at_x = value_at_x(results[i]);
        fields.set_fun(i, at_x.value_or(0.0));
        if (!at_x) {
            unevaluated.push_back(i);
            points.push_back(results[i].x);
        }
    }
    if (!unevaluated.empty()) {
        std::vector<double> values(unevaluated.size());
        for (std::size_t first = 0; first < unevaluated.size(); first += block_size) {
            f(unevaluated.data() + first, points.data() + first, values.data() + first,
              std::min(block_size, unevaluated.size() - first));
        }
        for (std::size_t j = 0; j < unevaluated.size(); ++j) {
            fields.set_fun(unevaluated[j], values[j]);
            fields.count_call_for_fun(unevaluated[j]);
        }
    }
    return fields.as_dict();
}

// -- finding a bracket ---------------------------------------------------------------------

golden_min::bracket_options make_bracket_options(double xmin, double xmax, double factor,
                                                 int max_evaluations)
{
    golden_min::bracket_options o;
    o.lower_limit = xmin;
    o.upper_limit = xmax;
    o.factor = factor;
    o.max_evaluations = max_evaluations;
    return o;
}

py::dict to_dict(const golden_min::bracket_result& r)
{
    py::dict d;
    d["lower"] = r.lower;
    d["middle"] = r.middle;
    d["upper"] = r.upper;
    d["f_lower"] = r.f_lower;
    d["f_middle"] = r.f_middle;
    d["f_upper"] = r.f_upper;
    d["evaluations"] = r.evaluations;
    d["iterations"] = r.iterations;
    d["ending"] = golden_min::to_string(r.how);
    return d;
}

py::dict bracket(const py::object& fun, const py::tuple& args, double xl0, double xm0, double xr0,
                 double xmin, double xmax, double factor, int max_evaluations)
{
    scalar_objective f;
    const bound_objective bound(f, fun, args);
    return to_dict(golden_min::bracket_minimum(
        xl0, xm0, xr0, f, make_bracket_options(xmin, xmax, factor, max_evaluations)));
}

// Many bracket searches, asked for their points and told their values a round at a time, for
// the Python side's loop over a batch objective: asked() gives the indices and points of the
// searches still going, tell() their values in that order.
class bracket_many {
public:
    using doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

    bracket_many(const doubles& xl0, const doubles& xm0, const doubles& xr0, const doubles& xmin,
                 const doubles& xmax, const doubles& factor, int max_evaluations)
    {
        const py::ssize_t n = xm0.size();
        for (const doubles* a : {&xl0, &xr0, &xmin, &xmax, &factor}) {
            if (a->size() != n) {
                throw py::value_error("the bracket searches' arrays differ in size");
            }
        }
        searches_.reserve(static_cast<std::size_t>(n));
        for (py::ssize_t i = 0; i < n; ++i) {
            searches_.emplace_back(xl0.data()[i], xm0.data()[i], xr0.data()[i],
                                   make_bracket_options(xmin.data()[i], xmax.data()[i],
                                                        factor.data()[i], max_evaluations));
        }
    }

    [[nodiscard]] py::tuple asked()
    {
        asked_.clear();
        for (std::size_t i = 0; i < searches_.size(); ++i) {
            if (!searches_[i].ended()) {
                asked_.push_back(i);
            }
        }
        const auto count = static_cast<py::ssize_t>(asked_.size());
        py::array_t<py::ssize_t> indices(count);
        py::array_t<double> points(count);
        for (std::size_t j = 0; j < asked_.size(); ++j) {
            indices.mutable_data()[j] = static_cast<py::ssize_t>(asked_[j]);
            points.mutable_data()[j] = searches_[asked_[j]].ask();
        }
        return py::make_tuple(indices, points);
    }

    void tell(const doubles& values)
    {
        if (values.ndim() != 1 || static_cast<std::size_t>(values.size()) != asked_.size()) {
            throw py::value_error("the values do not match the points asked");
        }
        for (std::size_t j = 0; j < asked_.size(); ++j) {
            searches_[asked_[j]].tell(values.data()[j]);
        }
        asked_.clear();
    }

    [[nodiscard]] py::dict outcomes() const
    {
        const auto n = static_cast<py::ssize_t>(searches_.size());
        std::array<py::array_t<double>, 6> points{py::array_t<double>(n), py::array_t<double>(n),
                                                  py::array_t<double>(n), py::array_t<double>(n),
                                                  py::array_t<double>(n), py::array_t<double>(n)};
        std::array<py::array_t<int>, 3> counts{py::array_t<int>(n), py::array_t<int>(n),
                                               py::array_t<int>(n)};
        for (std::size_t i = 0; i < searches_.size(); ++i) {
            const golden_min::bracket_result r = searches_[i].outcome();
            const std::array<double, 6> fields{r.lower,   r.middle,   r.upper,
                                               r.f_lower, r.f_middle, r.f_upper};
            for (std::size_t k = 0; k < fields.size(); ++k) {
                points.at(k).mutable_data()[i] = fields.at(k);
            }
            counts[0].mutable_data()[i] = r.evaluations;
            counts[1].mutable_data()[i] = r.iterations;
            counts[2].mutable_data()[i] = static_cast<int>(r.how);
        }
        py::dict d;
        const char* const names[] = {"lower", "middle", "upper", "f_lower", "f_middle", "f_upper"};
        for (std::size_t k = 0; k < points.size(); ++k) {
            d[names[k]] = points.at(k);
        }
        d["evaluations"] = counts[0];
        d["iterations"] = counts[1];
        d["how"] = counts[2];
        return d;
    }

private:
    std::vector<golden_min::bracket_search> searches_;
    std::vector<std::size_t> asked_;
};

}  // namespace

PYBIND11_MODULE(_core, m)
{
    m.doc() = "The compiled part of golden_min; use the package golden_min.";

    py::list names;
    for (int how = 0; how <= static_cast<int>(golden_min::ending::lipschitz_exceeded); ++how) {
        names.append(golden_min::to_string(static_cast<golden_min::ending>(how)));
    }
    m.attr("ENDINGS") = py::tuple(names);

    m.def("minimize", &minimize, py::arg("fun"), py::arg("a"), py::arg("b"), py::arg("args"),
          py::arg("xatol"), py::arg("xrtol"), py::arg("maxfev"), py::arg("method"),
          py::arg("lipschitz"), py::arg("reliability"));
    m.def("minimize_many", &minimize_many, py::arg("call"), py::arg("lower"), py::arg("upper"),
          py::arg("xatol"), py::arg("xrtol"), py::arg("maxfev"), py::arg("method"),
          py::arg("lipschitz"), py::arg("reliability"), py::arg("block_size"));

    py::list bracket_names;
    for (int how = 0; how <= static_cast<int>(golden_min::bracket_ending::in_progress); ++how) {
        bracket_names.append(golden_min::to_string(static_cast<golden_min::bracket_ending>(how)));
    }
    m.attr("BRACKET_ENDINGS") = py::tuple(bracket_names);
    m.def("bracket", &bracket, py::arg("fun"), py::arg("args"), py::arg("xl0"), py::arg("xm0"),
          py::arg("xr0"), py::arg("xmin"), py::arg("xmax"), py::arg("factor"),
          py::arg("max_evaluations"));
    py::class_<bracket_many>(m, "BracketMany")
        .def(py::init<const bracket_many::doubles&, const bracket_many::doubles&,
                      const bracket_many::doubles&, const bracket_many::doubles&,
                      const bracket_many::doubles&, const bracket_many::doubles&, int>(),
             py::arg("xl0"), py::arg("xm0"), py::arg("xr0"), py::arg("xmin"), py::arg("xmax"),
             py::arg("factor"), py::arg("max_evaluations"))
        .def("asked", &bracket_many::asked)
        .def("tell", &bracket_many::tell, py::arg("values"))
        .def("outcomes", &bracket_many::outcomes);

    py::class_<python_search>(m, "Search")
        .def(py::init<double, double, const py::object&, const py::tuple&, double, double, int, int,
                      double, double>(),
             py::arg("a"), py::arg("b"), py::arg("fun"), py::arg("args"), py::arg("xatol"),
             py::arg("xrtol"), py::arg("maxfev"), py::arg("method"), py::arg("lipschitz"),
             py::arg("reliability"))
        .def("step", &python_search::step, py::arg("fun"), py::arg("args"))
        .def_property_readonly("lower", [](const python_search& s) { return s.state().lower(); })
        .def_property_readonly("upper", [](const python_search& s) { return s.state().upper(); })
        .def_property_readonly("x1", [](const python_search& s) { return s.state().x1(); })
        .def_property_readonly("x2", [](const python_search& s) { return s.state().x2(); })
        .def_property_readonly("f1", [](const python_search& s) { return s.state().f1(); })
        .def_property_readonly("f2", [](const python_search& s) { return s.state().f2(); })
        .def_property_readonly("evaluations",
                               [](const python_search& s) { return s.state().evaluations(); })
        .def_property_readonly("iterations",
                               [](const python_search& s) { return s.state().iterations(); })
        .def_property_readonly("ended", [](const python_search& s) { return s.state().ended(); })
        .def("outcome", &python_search::outcome);

    py::class_<python_ask_tell>(m, "AskTell")
        .def(py::init<double, double, double, double, int, int, double, double>(), py::arg("a"),
             py::arg("b"), py::arg("xatol"), py::arg("xrtol"), py::arg("maxfev"), py::arg("method"),
             py::arg("lipschitz"), py::arg("reliability"))
        .def("ask", &python_ask_tell::ask)
        .def("tell", &python_ask_tell::tell, py::arg("value"))
        .def_property_readonly("ended", &python_ask_tell::ended)
        .def("outcome", &python_ask_tell::outcome);
}

"""Callbacks of both layers: progress and stop, exceptions raised in them,
Ctrl-C, and the engine's results read only where they exist."""

import os
import signal
import threading

import pytest
import varnest

from conftest import without_times


class Boom(Exception):
    pass


def test_progress_sees_every_evaluation_and_can_stop_the_search(small_problem):
    seen = []

    def progress(p):
        seen.append(p)
        return p.evaluated >= 5

    with pytest.warns(varnest.VarnestWarning, match="stopped early"):
        layout = varnest.nest(small_problem, level=50, threads=1, progress=progress)
    assert [p.evaluated for p in seen] == list(range(6))  # the search's start, then 1 to 5
    assert all(isinstance(p, varnest.Progress) and p.sheet == 0 for p in seen)
    assert [p.seconds for p in seen] == sorted(p.seconds for p in seen)
    assert layout["stopped"] is True
    assert varnest.validate(small_problem, layout)


def test_a_stop_gives_the_layout_of_that_evaluation_on_any_thread_count(small_problem):
    def stop_at(n):
        return lambda p: p.evaluated >= n

    with pytest.warns(varnest.VarnestWarning, match="stopped early"):
        layouts = [varnest.nest(small_problem, level=50, threads=threads, progress=stop_at(7))
                   for threads in (1, 3)]
    assert without_times(layouts[0]) == without_times(layouts[1])


def test_the_time_limit_is_recorded(small_problem):
    layout = varnest.nest(small_problem, level=50, threads=1, time_limit=1e-9)
    assert layout["time_limit"] == 1e-9 and layout["timed_out"] is True
    assert "stopped" in layout and layout["stopped"] is False


@pytest.mark.parametrize("threads", [1, 2])
def test_an_exception_in_progress_leaves_nest_unchanged(small_problem, threads):
    raised = Boom("from the callback")

    def progress(p):
        if p.evaluated == 3:
            raise raised

    with pytest.raises(Boom) as caught:
        varnest.nest(small_problem, level=50, threads=threads, progress=progress)
    assert caught.value is raised
    # The module is whole afterwards.
    assert varnest.nest(small_problem, threads=threads)["placed_parts"] == 15


def interrupt_soon(delay=0.3):
    timer = threading.Timer(delay, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    return timer


def test_ctrl_c_interrupts_a_job_and_leaves_pythons_handler():
    problem = varnest.demo_problem()
    timer = interrupt_soon()
    try:
        with pytest.raises(KeyboardInterrupt):
            # Far longer than the test waits; the limit only bounds a failure.
            varnest.nest(problem, level=3000, threads=1, time_limit=60)
    finally:
        timer.cancel()
    assert signal.getsignal(signal.SIGINT) is signal.default_int_handler


# --- The engine, call for call.

def define_rectangles(engine, count=6, sheet=(100, 50), part=(20, 10)):
    engine.set_Resolution(0.5)
    engine.set_NumberOfStockPieces(1)
    engine.SetStock(0, 0, 4, 0, 0, 0, 0, 0.0, 0, 7)
    w, h = sheet
    for v, (x, y) in enumerate([(0, 0), (w, 0), (w, h), (0, h)]):
        engine.SetStockVertex(0, v, x, y, v)
    engine.set_NumberOfParts(count)
    w, h = part
    for p in range(count):
        engine.SetPart(p, 0, 4, 0, 0, 0, 0, 90.0, 0, 0, 0, 0, 100 + p)
        for v, (x, y) in enumerate([(0, 0), (w, 0), (w, h), (0, h)]):
            engine.SetPartVertex(p, v, x, y, v)


def test_the_engine_calls_back_in_order_and_answers_inside_on_finish():
    engine = varnest.TVarnest2D()
    define_rectangles(engine)
    assert engine.GetStock(0).id == 7 and engine.GetStockVertex(0, 2) == (100, 50, 2)
    moments, results = [], {}

    def finish(e):
        moments.append("finish")
        assert e is engine
        results["count"] = e.GetSheetCount()
        results["sheet"] = e.GetSheetPartCount(0)
        results["piece"] = e.GetPlacedPart(0, 0)
        results["vertices"] = [e.GetPlacedPartVertex(0, 0, v) for v in range(4)]
        with pytest.raises(IndexError, match=r"GetPlacedPart\(sheet=0, piece=99\)"):
            e.GetPlacedPart(0, 99)

    def iteration(e):
        moments.append("iteration")
        # During the search, committed sheets answer their utilisation only.
        with pytest.raises(RuntimeError, match="only inside its OnFinish"):
            e.GetSheetCount()

    engine.OnSearchStart = lambda e: moments.append("start")
    engine.OnIteration = iteration
    engine.OnFinish = finish
    engine.Execute()

    assert moments[0] == "start" and moments[-1] == "finish"
    assert set(moments[1:-1]) == {"iteration"}
    assert results["count"] == 1
    assert results["sheet"] == (6, 0, 7)
    piece = results["piece"]
    assert isinstance(piece, varnest.PlacedPart) and piece.partId == 100 + piece.partIndex
    assert {v.vertexId for v in results["vertices"]} == {0, 1, 2, 3}
    assert engine.GetTotalNumberOfUtilizedDemandPieces() == 6
    # The run consumed its results and its problem.
    with pytest.raises(RuntimeError, match="only inside its OnFinish"):
        engine.GetSheetPartCount(0)
    with pytest.raises(IndexError, match=r"GetStock\(stock=0\): no such record \(0 parts"):
        engine.GetStock(0)


def test_an_exception_in_a_callback_leaves_execute_and_the_engine_idle():
    engine = varnest.TVarnest2D()
    engine.set_Threads(2)
    define_rectangles(engine, count=12)
    raised = Boom()

    def iteration(e):
        raise raised

    finished = []
    engine.OnIteration = iteration
    engine.OnFinish = lambda e: finished.append(e.GetSheetCount())
    with pytest.raises(Boom) as caught:
        engine.Execute()
    assert caught.value is raised and finished == []
    assert engine.IsIdle() and engine.get_NumberOfParts() == 0

    # A new problem runs to the end.
    engine.OnIteration = None
    define_rectangles(engine)
    engine.Execute()
    assert finished == [1]


def test_request_stop_ends_the_search_with_a_layout():
    engine = varnest.TVarnest2D()
    engine.set_OptimizationLevel(1000)
    define_rectangles(engine, count=30, sheet=(200, 100))
    evaluated, placed = [], []

    def iteration(e):
        evaluated.append(1)
        if len(evaluated) == 3:
            e.RequestStop()

    engine.OnIteration = iteration
    engine.OnFinish = lambda e: placed.append(e.GetSheetPartCount(0).count)
    engine.Execute()
    # The search ends at its next check of the flag, thousands of
    # evaluations before its own end at this level.
    assert 3 <= len(evaluated) <= 10 and placed[0] > 0


def test_ctrl_c_interrupts_execute():
    engine = varnest.TVarnest2D()
    engine.set_OptimizationLevel(3000)
    define_rectangles(engine, count=60, sheet=(300, 200), part=(17, 9))
    timer = interrupt_soon()
    try:
        with pytest.raises(KeyboardInterrupt):
            engine.Execute()
    finally:
        timer.cancel()
    assert engine.IsIdle()


def test_callbacks_must_be_callable():
    engine = varnest.TVarnest2D()
    with pytest.raises(TypeError, match="callable or None"):
        engine.OnFinish = 3
    engine.OnFinish = print
    assert engine.OnFinish is print

#include <cstdio>
#include "slot/LSMathModel.h"
#include "tools/math/par/Sheet.h"
int main() {
  CLSMathModel model; CMobWinEvaluator ev; ev.Init(model.GetPaytableData(), 5, 3, g_nLineSymbolIntersection, 50);
  std::vector<par::Machine> ms(6); std::string err; int rtps[6]={92,94,95,96,97,98};
  for (int i=0;i<6;++i) if(!par::MakeMachine(model, rtps[i], 50, g_nLineSymbolIntersection, 50, ev, &ms[i], &err)) {printf("%s\n",err.c_str());return 1;}
  std::vector<const par::Machine*> p; for (auto&m:ms) p.push_back(&m);
  std::vector<par::Sheet> out; if(!par::ComputeExact(p, 2, &out, &err)) {printf("%s\n",err.c_str());return 1;}
  for (auto& s: out) { printf("%d:", s.rtp); for (int i=0;i<par::kNumFigures;++i) printf(" %s=%.6f", par::kFigureNames[i], s.fig[i].value); printf(" fsrun=%.3f spins=%.3f pdeck=%.5f t=%.3f\n", s.runReturn, s.freeSpinsPerRun, s.pDeckSpin, s.seconds);}
}

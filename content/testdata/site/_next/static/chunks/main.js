(self.webpackChunk=self.webpackChunk||[]).push([[1],{1:function(){console.log("main")}}]);
